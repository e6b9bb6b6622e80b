/*
 * Caches text widths per font so that each distinct text is shaped once. measure first checks the
 * current entry, then the widths kept from an earlier TextWidths, and shapes the text only when
 * neither has it. remember takes over an earlier instance's fonts, and forgetEarlier drops them.
 */
#include "text_widths.h"

TextWidths::Measured TextWidths::measure(const QFont &font, const QString &text)
{
    FontWidths &entry = entryFor(font);
    auto found = entry.widths.constFind(text);
    if (found == entry.widths.constEnd()) {
        int width = -1;
        for (const FontWidths &earlier : earlierFonts)
            if (earlier.font == font)
                width = earlier.widths.value(text, -1);
        found =
            entry.widths.insert(text, width >= 0 ? width : entry.metrics.horizontalAdvance(text));
    }
    // The returned text is the stored key, so copies share its characters.
    return {found.key(), found.value(), entry.height, entry.ascent};
}

void TextWidths::remember(TextWidths &&earlier)
{
    earlierFonts = std::move(earlier.fonts);
}

void TextWidths::forgetEarlier()
{
    earlierFonts = {};
}

TextWidths::FontWidths &TextWidths::entryFor(const QFont &font)
{
    for (FontWidths &entry : fonts)
        if (entry.font == font)
            return entry;
    const QFontMetrics metrics(font);
    fonts.push_back({font, metrics, metrics.height(), metrics.ascent(), {}});
    return fonts.back();
}
