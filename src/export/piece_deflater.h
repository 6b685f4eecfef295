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

    // Takes the bytes to be deflated as the next piece, never the last, and leaves bytes empty
    // (with the room of a piece deflated before, so that pieces reuse their memory). Waits when
    // a few pieces are waiting already, so that memory stays bounded.
    void add(std::string &bytes);
    // Deflates the last bytes as the last piece, waits for the others and hands them all over
    // in order.
    std::vector<DeflatedPiece> take(const std::string &lastBytes);

private:
    struct Running {
        std::unique_ptr<std::string> bytes;  // read by the piece's thread until it is done
        QFuture<DeflatedPiece> deflated;
    };
    // Waits for the oldest piece and keeps its result; its bytes are free again.
    std::unique_ptr<std::string> finishOldest();

    std::deque<Running> m_running;
    std::vector<DeflatedPiece> m_done;
};

}  // namespace velloran
