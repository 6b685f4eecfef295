#pragma once

#include "export/zip_writer.h"

#include <QFuture>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace velloran {

// Deflates the pieces of one zip entry as they are made, on the other cores while the caller
// makes the next. A damaged calendar's bytes that are not UTF-8 are written as U+FFFD, as the
// CSV export writes them, so the entry is always UTF-8.
class PieceDeflater {
public:
    PieceDeflater() = default;
    ~PieceDeflater();
    PieceDeflater(const PieceDeflater &) = delete;
    PieceDeflater &operator=(const PieceDeflater &) = delete;

    // Takes the bytes (leaving bytes empty) to be deflated as the next piece, never the last.
    // Waits when a few pieces are waiting already, so that memory stays bounded.
    void add(std::string &bytes);
    // Deflates the last bytes as the last piece, waits for the others and hands them all over
    // in order.
    std::vector<DeflatedPiece> take(const std::string &lastBytes);

private:
    std::deque<QFuture<DeflatedPiece>> m_running;
    std::vector<DeflatedPiece> m_done;
};

}  // namespace velloran
