/*
 * Sizes the list box's shown columns from the table's longest texts, each at least its column's
 * starting width and at most 350 pixels.
 */
#include "ui/column_widths.h"

#include "calendar/table/columns.h"

#include <algorithm>
#include <array>

namespace velloran {

namespace {

constexpr int kPixelsPerCharacter = 8;
constexpr int kWidestColumn = 350;

// In column-model order.
constexpr std::array<int, kColumnCount> kStartingWidths{56,  72,  64,  56,  50, 50,
                                                        100, 100, 100, 100, 50};

}  // namespace

int startingWidth(int column)
{
    // std::array::at throws std::out_of_range for a column outside the column model.
    return kStartingWidths.at(size_t(column));
}

QList<int> columnWidths(const EventTable &table)
{
    const QList<int> &longest = table.longestTexts();
    QList<int> widths;
    widths.reserve(table.columnCount());
    for (int column = 0; column < table.columnCount(); ++column) {
        // Computed in 64 bits so a huge length cannot overflow before the cap. For example, 30
        // characters give 240 pixels, and 60 give 480, held to 350.
        const qint64 wanted = qint64(longest.value(column)) * kPixelsPerCharacter;
        // columns() maps the shown position to the model column whose starting width applies.
        widths.append(std::max(startingWidth(table.columns().at(column)),
                               int(std::min<qint64>(wanted, kWidestColumn))));
    }
    return widths;
}

}  // namespace velloran
