#include "row_actions.h"

#include <algorithm>

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QUrl>

#include "definitions.h"
#include "navigator.h"
#include "translation.h"
#include "windows1251.h"
#include "windows_names.h"

namespace {

std::optional<LinePlace> Known(const std::vector<LinePlace> &places, size_t index)
{
    if (index >= places.size() || places[index].line == 0 ||
        places[index].file >= definitionPlaces.files.size())
        return std::nullopt;
    return places[index];
}

// A field of a tab-separated line: a tab inside it would split it.
QString Field(QString text)
{
    return text.replace(u'\t', u' ');
}

QString Entries(const items (&entries)[EntryPositions], const int32_t (&counts)[EntryPositions],
                bool requirements)
{
    QStringList shown;
    for (int p = 1; p < EntryPositions; ++p) {
        if (entries[p].id == 0)
            continue;
        QString text = QStringLiteral("%1 × %2").arg(counts[p]).arg(
            Field(Navigator::ItemCaption(entries[p].id)));
        if (requirements && entries[p].marked == 1)
            text += Translated("Navigator", " (not used up)");
        shown << text;
    }
    return shown.join(QStringLiteral("; "));
}

void Warn(QWidget *parent, const QString &text)
{
    QMessageBox::warning(parent, QApplication::applicationDisplayName(), text);
}

} // namespace

std::optional<LinePlace> ItemPlace(int32_t id)
{
    return id < 0 ? std::nullopt : Known(definitionPlaces.items, size_t(id));
}

std::optional<LinePlace> CombinationPlace(int n)
{
    return n < 0 ? std::nullopt : Known(definitionPlaces.combinations, size_t(n));
}

std::optional<LinePlace> EntryPlace(int n, bool requirement, int position)
{
    if (n < 0 || size_t(n) >= definitionPlaces.entries.size() || position < 0 ||
        position >= EntryPositions)
        return std::nullopt;
    const EntryPlaces &entries = definitionPlaces.entries[size_t(n)];
    const LinePlace &place =
        (requirement ? entries.requirements : entries.products)[size_t(position)];
    if (place.line == 0 || place.file >= definitionPlaces.files.size())
        return std::nullopt;
    return place;
}

QString PlaceText(const LinePlace &place)
{
    return QString::fromStdString(ReadablePath(definitionPlaces.files[place.file])) + u':' +
           QString::number(place.line);
}

QString ItemRowText(int32_t id)
{
    const items &item = itemTable[id];
    return QString::number(id) + u'\t' + Field(FromWindows1251(item.name)) + u'\t' +
           Field(FromWindows1251(item.info));
}

QString CombinationRowText(int n)
{
    const combis &combination = combiTable[n];
    return Field(FromWindows1251(combination.id)) + u'\t' +
           Entries(combination.gen, combination.genCount, false) + u'\t' +
           Entries(combination.req, combination.reqCount, true);
}

std::optional<EditorCommand> EditorFor(const QString &absolutePath, size_t line)
{
    for (const char *variable : {"VISUAL", "EDITOR"}) {
        QStringList words = QProcess::splitCommand(qEnvironmentVariable(variable));
        if (words.isEmpty())
            continue;
        EditorCommand command;
        command.program = words.takeFirst();
        command.arguments = words;
        command.arguments << QStringLiteral("+%1").arg(line) << absolutePath;
        return command;
    }
    return std::nullopt;
}

void OpenInEditor(const LinePlace &place, QWidget *parent)
{
    OpenInEditor(definitionPlaces.files[place.file], place.line, parent);
}

void OpenInEditor(const std::string &file, size_t line, QWidget *parent)
{
    const QString path = QDir::current().absoluteFilePath(QFile::decodeName(file.c_str()));
    if (const std::optional<EditorCommand> editor = EditorFor(path, std::max<size_t>(line, 1))) {
        QProcess process;
        process.setProgram(editor->program);
        process.setArguments(editor->arguments);
        if (!process.startDetached())
            Warn(parent, Translated("RowActions", "The editor %1 could not be started: %2")
                             .arg(editor->program, process.errorString()));
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        Warn(parent, Translated("RowActions", "No application could be started to open %1. Set "
                                              "VISUAL or EDITOR to the editor of your choice.")
                         .arg(path));
}
