#include "metafile.h"

#include <locale.h>

#include "enhanced_metafile.h"
#include "metafile_bytes.h"
#include "placeable_metafile.h"

namespace {

// The converters write the drawing's numbers with printf, which follows
// the locale's decimal separator: under ru_RU.UTF-8 "1.5" became "1,5" and
// nothing was drawn. While one lives, this thread writes numbers as C does;
// the rest of the user's locale stays.
class CNumbersInThisThread {
public:
    CNumbersInThisThread() {
        const locale_t current = duplocale(uselocale(static_cast<locale_t>(0)));
        if (current == static_cast<locale_t>(0))
            return;
        numbersAsC = newlocale(LC_NUMERIC_MASK, "C", current);
        if (numbersAsC == static_cast<locale_t>(0)) {
            freelocale(current);
            return;
        }
        previous = uselocale(numbersAsC);
    }
    ~CNumbersInThisThread() {
        if (numbersAsC == static_cast<locale_t>(0))
            return;
        uselocale(previous);
        freelocale(numbersAsC);
    }
    CNumbersInThisThread(const CNumbersInThisThread &) = delete;
    CNumbersInThisThread &operator=(const CNumbersInThisThread &) = delete;

private:
    locale_t numbersAsC = static_cast<locale_t>(0);
    locale_t previous = static_cast<locale_t>(0);
};

} // namespace

QImage DecodeMetafile(const QByteArray &bytes) {
    using namespace metafile;
    if (bytes.size() > MaxMetafileBytes)
        Reject();
    const CNumbersInThisThread numbers;
    const Bytes view(bytes);
    if (IsEnhancedMetafile(view))
        return DecodeEnhanced(view);
    if (IsPlaceableMetafile(view))
        return DecodePlaceable(view);
    Reject();
}
