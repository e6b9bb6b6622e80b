#pragma once

// A check of a mod's definitions: the files read as the readers read them,
// with the same rules and room, but going on past every error and noting
// each problem with its place. It writes nothing, not even the tables.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "combination_lines.h"
#include "definition_places.h"
#include "item_lines.h"
#include "key_slips.h"
#include "line_rules.h"

class InputOutputError;
struct DefinitionIndex;

// Which number of a line a problem is about.
enum class NumberField {
    ItemId,     // an item's "id="
    EntryId,    // the item id of a "req=" or "gen=" entry
    EntryCount, // the count of an entry
};

// Why a file that holds text gave no line a reader takes, where it can be
// told from its bytes.
enum class NothingReadCause {
    Unknown,
    Utf16,   // a UTF-16 byte-order mark, or NUL bytes between the letters
    LoneCrs, // its lines end in CR alone, which ends no line
};

enum class ProblemKind {
    FileUnreadable,         // errorNumber; detail: the error's message
    ItemIdNotNumber,        // detail: the value as written
    ItemIdOutOfRange,       // number: the id
    BeforeFirstItemId,      // a field line that writes row 0
    ItemDefinedAgain,       // number: the id; earlier: where it was defined
    BeforeFirstCombination, // a line that writes combination 0
    CombinationOverCapacity,
    EntryPastNinth,      // entry
    EntryIdNotNumber,    // entry; detail: the field as written; number: 1 when it has
                         // digits, too many for a number
    EntryCountNotNumber, // as EntryIdNotNumber
    EntryItemUndefined,  // entry; number: the item id
    NoProducts,          // at the combination's "combi=start"
    NoRequirements,      // at the combination's "combi=start"
    // A number read otherwise than it is written ("x23" read as 23, "2x" as
    // 2, " 7" as 7): field, entry; detail: the field as written; number: the
    // value read.
    NumberBent,
    CountZero, // entry: a count written as 0, which asks for or makes none
    // Found by whoever decodes the icons (the window layer):
    IconMissing,    // detail: the icon path as written
    IconUnloadable, // detail: the picture error's message
    // Added later, so that the kinds above keep their numbers:
    FolderUnread,    // the folder of the files cannot be listed: errorNumber
    NotRegularFile,  // a FIFO, a socket, a device: fileType; not read
    BrokenLink,      // a link that leads nowhere or to itself: errorNumber;
                     // detail: where it leads
    FileTooLarge,    // number: the bound; not read
    LineTooLong,     // at the line; number: the bound; the rest is not read
    FileNothingRead, // number: its NothingReadCause
    // A line meant for a reader that no reader takes (key_slips.h): detail:
    // what was written, span: where; meant: what it was likely meant to be.
    KeyInOtherCase,
    KeyWithSpaces,
    KeyAfterByteOrderMark,
    KeyMisspelled,
    IconNotRegular, // detail: the icon path as written; fileType
};

// A place is an index into CheckResult's `files`.
struct Problem {
    LinePlace place;
    // The text of the line the problem is about, where it is one: the
    // number, the icon path; the whole line otherwise.
    Span span;
    ProblemKind kind;
    std::string detail; // bytes as the files or the system gave them
    int64_t number = 0;
    int errorNumber = 0;
    EntryKind entry = EntryKind::Requirement;
    NumberField field = NumberField::ItemId;
    LinePlace earlier;
    std::string meant;     // for a key slip
    unsigned fileType = 0; // S_IFMT bits, for an entry that is no regular file
    // The row the problem concerns, where the views have one: the item whose
    // lines are being read (or whose icon it is), or the combination; 0 for
    // none.
    int32_t item = 0;
    int32_t combination = 0;
};

// Whether the window reports the problem in its start-up box (a number the
// readers cannot read, a file that cannot be read, an icon that cannot be
// loaded); every other problem only shows otherwise than meant, or not.
bool IsError(ProblemKind kind);

// An icon that the views would show: the row's last "icon=" value and its
// place. Rows with a name are shown in the item view; rows that a shown
// combination entry names show their icon there, named or not.
struct IconUse {
    int32_t item = 0;
    std::string icon;
    LinePlace place;
    Span span; // the path on its line
};

struct CheckResult {
    // Paths as ListDefinitionFiles gave them, and the folder of a problem
    // with the folder itself.
    std::vector<std::string> files;
    std::vector<Problem> problems; // in the order found
    std::vector<IconUse> icons;    // by item id, each row once, non-empty paths only
};

// The check, line by line. Feed every item line, then call StartCombinations,
// feed every combination line, then Finish.
class DefinitionCheck {
public:
    DefinitionCheck();
    DefinitionCheck(const DefinitionCheck &) = delete;
    DefinitionCheck &operator=(const DefinitionCheck &) = delete;

    // Also fill `index` with what the lines say, as they are fed; it must
    // outlive the feeding.
    void IndexInto(DefinitionIndex &index);

    void ItemLine(const std::string &file, size_t number, std::string_view text);
    void StartCombinations();
    void CombinationLine(const std::string &file, size_t number, std::string_view text);
    // A file, or the folder of the files, that was not read, and why; a
    // folder is noted once.
    void FileError(const std::string &file, const InputOutputError &error);
    // The file whose lines were fed last has been read to its end.
    void FileEnd(const std::string &file, const FileShape &shape);
    CheckResult Finish();

    // An entry's text as the readers rewrite it, each character with its
    // place in the line it came from.
    struct TrackedText {
        std::string text;
        std::vector<size_t> origin;
    };

    // Called back by the walk over the combination lines.
    void Start(bool overCapacity);
    void Id(std::string_view text);
    void Entry(EntryKind kind, int32_t position, const EntryText &text);
    void Extra(EntryKind kind);

private:
    struct Row {
        bool named = false;
        LinePlace defined; // the "id=" that chose the row when it was named
        std::string icon;
        LinePlace iconPlace;
        Span iconSpan;
        bool shownInCombination = false;
    };

    LinePlace PlaceOf(const std::string &file, size_t number);
    // The problem noted, for the fields that only some kinds have.
    Problem &Note(ProblemKind kind, LinePlace place, std::string detail = {}, int64_t number = 0);
    void EndCombination();
    void NoteBeforeFirstCombination();
    // Notes a number read otherwise than written; `written` is its text.
    void NoteNumber(LinePlace at, NumberField field, EntryKind kind, std::string_view written,
                    int32_t value, Span span);

    void IndexItemLine(LinePlace at, ItemKey key, std::string_view value);
    // What every line of a file is looked at for, whether a reader takes it
    // or not.
    void AnyLine(const std::string &file, KeySlipFinder &slips, size_t number,
                 std::string_view text, bool taken);

    // What the lines of the file being read have shown so far, for
    // FileEnd.
    struct FileText {
        bool taken = false; // a line a reader takes
        bool text = false;  // a line that is not blank, not a comment
        bool utf16Mark = false;
        size_t bytes = 0;
        size_t nuls = 0;
    };

    CheckResult result;
    KeySlipFinder itemSlips{DefinitionKind::Items};
    KeySlipFinder combinationSlips{DefinitionKind::Combinations};
    FileText fileText;
    DefinitionIndex *index = nullptr;
    std::vector<Row> rows;
    // Items: the row the last "id=" chose, or none after an id that names no
    // row; whether any "id=" has been read; where the last one stands.
    int32_t itemRow = 0;
    bool rowChosen = true;
    bool anyItemId = false;
    LinePlace idPlace;
    // Combinations.
    int32_t combination = 0;
    bool readingCombinations = false;
    CombinationLines<DefinitionCheck> combinationLines;
    LinePlace place; // of the line being walked
    std::string_view lineText;
    // The line's characters after a requirement's rewriting, each with its
    // place in the line, for a product test that reads them ("req=gen=5").
    TrackedText entryText; // kept between lines so its room is allocated once
    std::string rewrittenRequirement;
    std::vector<size_t> requirementOrigin;
    bool requirementRewritten = false;
    bool lineNoted = false; // as being before the first combination
    LinePlace combinationStart;
    bool open = false; // a combination within the table is being read
    int32_t openCombination = 0;
    bool hasProducts = false;
    bool hasRequirements = false;
};

// Checks the definition files of the working directory, the mod folder.
CheckResult CheckDefinitions();
