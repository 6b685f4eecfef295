/*
 * Each added piece moves into a heap string that a QtConcurrent task deflates. m_running keeps the
 * tasks in the order they were added, and finishOldest moves their results into m_done in that
 * same order, so take returns every piece as added, with the last one after the rest.
 */
#include "export/piece_deflater.h"

#include <QString>
#include <QtConcurrent/QtConcurrentRun>

namespace velloran {

namespace {

// Enough to keep both cores busy while the caller makes the next piece.
constexpr size_t kMostRunning = 8;

DeflatedPiece deflateValidUtf8(const std::string &bytes, bool last)
{
    const QByteArrayView view(bytes.data(), qsizetype(bytes.size()));
    if (view.isValidUtf8())
        return deflatePiece(view, last);
    // Invalid bytes are decoded with replacement characters and encoded again, so the piece that
    // is deflated is valid UTF-8.
    return deflatePiece(QString::fromUtf8(view).toUtf8(), last);
}

}  // namespace

PieceDeflater::~PieceDeflater()
{
    // Running tasks read strings owned by m_running, so those strings must outlive them.
    for (Running &running : m_running)
        running.deflated.waitForFinished();
}

std::unique_ptr<std::string> PieceDeflater::finishOldest()
{
    // The deque is not empty here: add calls this only when kMostRunning are queued, and take
    // calls it only while any remain.
    Running oldest = std::move(m_running.front());
    m_running.pop_front();
    m_done.push_back(oldest.deflated.result());
    return std::move(oldest.bytes);
}

void PieceDeflater::add(std::string &bytes)
{
    std::unique_ptr<std::string> spare;
    if (m_running.size() >= kMostRunning)
        spare = finishOldest();
    // On the heap, the piece keeps its address for the task even when the deque moves its entries.
    auto taken = std::make_unique<std::string>(std::move(bytes));
    const std::string *piece = taken.get();
    m_running.push_back(
        {std::move(taken), QtConcurrent::run([piece] { return deflateValidUtf8(*piece, false); })});
    bytes = spare ? std::move(*spare) : std::string();
    bytes.clear();
}

std::vector<DeflatedPiece> PieceDeflater::take(const std::string &lastBytes)
{
    DeflatedPiece last = deflateValidUtf8(lastBytes, true);
    while (!m_running.empty())
        finishOldest();
    m_done.push_back(std::move(last));
    return std::move(m_done);
}

}  // namespace velloran
