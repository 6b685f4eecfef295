#include "export/piece_deflater.h"

#include <QString>
#include <QtConcurrent/QtConcurrentRun>

namespace velloran {

namespace {

// Enough to keep both cores busy while the caller makes the next piece.
constexpr size_t kMostRunning = 4;

DeflatedPiece deflateValidUtf8(const std::string &bytes, bool last)
{
    const QByteArrayView view(bytes.data(), qsizetype(bytes.size()));
    if (view.isValidUtf8())
        return deflatePiece(view, last);
    return deflatePiece(QString::fromUtf8(view).toUtf8(), last);
}

}  // namespace

PieceDeflater::~PieceDeflater()
{
    for (QFuture<DeflatedPiece> &running : m_running)
        running.waitForFinished();
}

void PieceDeflater::add(std::string &bytes)
{
    if (m_running.size() >= kMostRunning) {
        m_done.push_back(m_running.front().result());
        m_running.pop_front();
    }
    auto taken = std::make_shared<const std::string>(std::move(bytes));
    bytes = std::string();
    m_running.push_back(QtConcurrent::run([taken] { return deflateValidUtf8(*taken, false); }));
}

std::vector<DeflatedPiece> PieceDeflater::take(const std::string &lastBytes)
{
    DeflatedPiece last = deflateValidUtf8(lastBytes, true);
    for (QFuture<DeflatedPiece> &running : m_running)
        m_done.push_back(running.result());
    m_running.clear();
    m_done.push_back(std::move(last));
    return std::move(m_done);
}

}  // namespace velloran
