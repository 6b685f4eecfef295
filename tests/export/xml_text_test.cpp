// Texts made fit for an XML element as Excel writes them: the reserved characters as entities,
// the control characters XML has no room for as _xHHHH_, NULs left out, everything else as is.

#include "export/xml_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(XmlText, EscapesWhatXmlCannotHoldAsExcelDoes)
{
    const struct {
        std::string text;
        std::string escaped;
    } cases[] = {
        {"Acme review", "Acme review"},
        {"R&D <draft> \"final\"", "R&amp;D &lt;draft&gt; &quot;final&quot;"},
        {"tab\there\nline\r", "tab\there\nline\r"},
        // Looked at eight bytes at a time: what needs escaping past a tab, late in a long text.
        {"a long plain text\twith a tab, then one & at last",
         "a long plain text\twith a tab, then one &amp; at last"},
        {"bell\x07 vt\x0B esc\x1B", "bell_x0007_ vt_x000B_ esc_x001B_"},
        {std::string("nul\0gone", 8), "nulgone"},
        // A text that reads like an escape keeps its underscore, escaped; one that does not
        // stays as it is.
        {"_x0041_ and _x00g1_ and _x004", "_x005F_x0041_ and _x00g1_ and _x004"},
        // U+FFFE and U+FFFF are no XML characters; a fullwidth colon (EF BC 9A) is.
        {"a\xEF\xBF\xBE"
         "b\xEF\xBF\xBF"
         "c\xEF\xBC\x9A",
         "a_xFFFE_b_xFFFF_c\xEF\xBC\x9A"},
    };
    for (const auto &each : cases) {
        std::string out = "<t>" + each.text;
        velloran::escapeXmlText(out, 3);
        EXPECT_EQ(out, "<t>" + each.escaped) << each.text;
    }
}

}  // namespace
