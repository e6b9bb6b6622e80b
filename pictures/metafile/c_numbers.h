#pragma once

// libemf2svg prints the numbers of its SVG with printf, which follows
// LC_NUMERIC: under a locale with a decimal comma (ru_RU, the locale of most
// users) "12.5" comes out as "12,5", librsvg reads a different number or
// none, and the icon is lost. Internal to the metafile library.

#include <locale.h>

#include "metafile_bytes.h"

namespace metafile {

// While it lives, this thread formats and reads numbers as the C locale
// does; everything else about the thread's locale, and the whole program's
// locale, stays as it was. Restored on any way out of the scope.
class CNumbersInThisThread {
public:
    CNumbersInThisThread()
    {
        locale_t base = duplocale(uselocale(locale_t(nullptr)));
        if (base == locale_t(nullptr))
            Reject();
        numbers_ = newlocale(LC_NUMERIC_MASK, "C", base);
        if (numbers_ == locale_t(nullptr)) {
            freelocale(base);
            Reject();
        }
        previous_ = uselocale(numbers_);
    }
    ~CNumbersInThisThread()
    {
        uselocale(previous_);
        freelocale(numbers_);
    }
    CNumbersInThisThread(const CNumbersInThisThread &) = delete;
    CNumbersInThisThread &operator=(const CNumbersInThisThread &) = delete;

private:
    locale_t numbers_;
    locale_t previous_;
};

} // namespace metafile
