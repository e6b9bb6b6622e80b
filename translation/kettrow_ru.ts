<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>CombinationView</name>
    <message>
        <source>not used up</source>
        <translation>не расходуется</translation>
    </message>
    <message>
        <source>%1, not used up</source>
        <translation>%1, не расходуется</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>&apos;%1&apos;</source>
        <translation>«%1»</translation>
    </message>
    <message>
        <source>Usage: %1 [OPTION]... [FOLDER]</source>
        <translation>Использование: %1 [ПАРАМЕТР]... [ПАПКА]</translation>
    </message>
    <message>
        <source>Shows the items and combinations of the Stranded II mod in FOLDER
(without it, in the working directory): the files sys/items*.inf and
sys/combinations*.inf.

</source>
        <translation>Показывает предметы и комбинации мода Stranded II из ПАПКИ
(без неё — из текущей): файлы sys/items*.inf и sys/combinations*.inf.

</translation>
    </message>
    <message>
        <source>
With --check, each problem is a line &quot;FILE:LINE: error: ...&quot; for what
the window reports in its box, &quot;FILE:LINE: warning: ...&quot; for the rest.

Exit status:
  0  the window was closed or the folder dialog cancelled;
     with --check: nothing found
  1  with --check: problems found
  2  a bad option, or a folder that cannot be entered
</source>
        <translation>
С --check каждая находка — строка «ФАЙЛ:СТРОКА: ошибка: ...» для того, о чём
окно сообщает при запуске, «ФАЙЛ:СТРОКА: предупреждение: ...» для остального.

Коды возврата:
  0  окно закрыто или выбор папки отменён; с --check: ничего не найдено
  1  с --check: найдены ошибки или предупреждения
  2  неверный параметр или папка, в которую нельзя войти
</translation>
    </message>
    <message>
        <source>Try &apos;%1 --help&apos; for more information.</source>
        <translation>Подробнее: %1 --help</translation>
    </message>
    <message>
        <source>unknown option %1</source>
        <translation>неизвестный параметр %1</translation>
    </message>
    <message>
        <source>option %1 takes no value</source>
        <translation>параметр %1 не принимает значения</translation>
    </message>
    <message>
        <source>display this help and exit</source>
        <translation>показать эту справку и выйти</translation>
    </message>
    <message>
        <source>output version information and exit</source>
        <translation>показать версию и выйти</translation>
    </message>
    <message>
        <source>without FOLDER, first ask for the mod&apos;s folder in a dialog</source>
        <translation>без ПАПКИ сначала спросить папку мода в окне выбора папки</translation>
    </message>
    <message>
        <source>check the mod without a window and list every problem</source>
        <translation>проверить мод без окна и вывести все ошибки</translation>
    </message>
    <message>
        <source>FOLDER</source>
        <translation>ПАПКА</translation>
    </message>
    <message>
        <source>the mod&apos;s folder</source>
        <translation>папка мода</translation>
    </message>
    <message>
        <source>[FOLDER]</source>
        <translation>[ПАПКА]</translation>
    </message>
    <message>
        <source>extra argument %1: a mod has one folder only</source>
        <translation>лишний аргумент %1: папка мода может быть только одна</translation>
    </message>
    <message>
        <source>no folder %1</source>
        <translation>нет папки %1</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 — не папка</translation>
    </message>
    <message>
        <source>cannot enter the folder %1: %2</source>
        <translation>нельзя войти в папку %1: %2</translation>
    </message>
</context>
<context>
    <name>EditLoop</name>
    <message>
        <source>Mod problems…</source>
        <translation>Проблемы мода…</translation>
    </message>
</context>
<context>
    <name>EditorProcess</name>
    <message>
        <source>signal %1: %2</source>
        <translation>сигнал %1: %2</translation>
    </message>
    <message>
        <source>exit status %1</source>
        <translation>код возврата %1</translation>
    </message>
</context>
<context>
    <name>FindBar</name>
    <message>
        <source>Find:</source>
        <translation>Найти:</translation>
    </message>
    <message>
        <source>Enter, F3: next; Shift+F3: previous; Esc: close</source>
        <translation>Enter, F3: следующее; Shift+F3: предыдущее; Esc: закрыть</translation>
    </message>
    <message>
        <source>Not found</source>
        <translation>Не найдено</translation>
    </message>
</context>
<context>
    <name>FolderDialog</name>
    <message>
        <source>The folder %1 holds no sys folder, so it is no mod folder. Open it anyway?</source>
        <translation>В папке %1 нет папки sys: это не папка мода. Всё равно открыть её?</translation>
    </message>
    <message>
        <source>Choose the mod&apos;s folder</source>
        <translation>Выберите папку мода</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Find…</source>
        <translation>Найти…</translation>
    </message>
</context>
<context>
    <name>ModCheck</name>
    <message>
        <source>&apos;%1&apos;</source>
        <translation>«%1»</translation>
    </message>
    <message>
        <source>item id</source>
        <translation>id предмета</translation>
    </message>
    <message>
        <source>item id in %1</source>
        <translation>id предмета в %1</translation>
    </message>
    <message>
        <source>count in %1</source>
        <translation>количество в %1</translation>
    </message>
    <message>
        <source>cannot read the file: %1 (%2)</source>
        <translation>файл не читается: %1 (%2)</translation>
    </message>
    <message>
        <source>%1: %2 is not a number</source>
        <translation>%1: %2 — не число</translation>
    </message>
    <message>
        <source>item id outside 0..%1: %2</source>
        <translation>id предмета вне пределов 0..%1: %2</translation>
    </message>
    <message>
        <source>line before the first id=: it writes row 0, which is not shown</source>
        <translation>строка до первого id=: пишет в строку 0, которая не показывается</translation>
    </message>
    <message>
        <source>item id=%1 is already defined at %2</source>
        <translation>предмет id=%1 уже определён в %2</translation>
    </message>
    <message>
        <source>line before the first combi=start: combination 0 is not shown</source>
        <translation>строка до первой combi=start: комбинация 0 не показывается</translation>
    </message>
    <message>
        <source>combination after the %1th: not read</source>
        <translation>комбинация после %1-й: не читается</translation>
    </message>
    <message>
        <source>more than %1 %2 lines in a combination: line not read</source>
        <translation>больше %1 строк %2 в комбинации: строка не читается</translation>
    </message>
    <message>
        <source>%1: %2 is too large a number</source>
        <translation>%1: %2 — слишком большое число</translation>
    </message>
    <message>
        <source>%1: %2 has no digits</source>
        <translation>%1: в %2 нет цифр</translation>
    </message>
    <message>
        <source>%1: no item with id=%2 (ids end at %3)</source>
        <translation>%1: нет предмета с id=%2 (id больше %3)</translation>
    </message>
    <message>
        <source>%1: no item with id=%2</source>
        <translation>%1: нет предмета с id=%2</translation>
    </message>
    <message>
        <source>combination without gen=</source>
        <translation>комбинация без gen=</translation>
    </message>
    <message>
        <source>combination without req=</source>
        <translation>комбинация без req=</translation>
    </message>
    <message>
        <source>%1: %2 is read as %3</source>
        <translation>%1: %2 читается как %3</translation>
    </message>
    <message>
        <source>count in %1 is 0</source>
        <translation>количество в %1 равно 0</translation>
    </message>
    <message>
        <source>icon file not found: %1</source>
        <translation>файл иконки не найден: %1</translation>
    </message>
    <message>
        <source>icon cannot be loaded: %1</source>
        <translation>иконка не загружается: %1</translation>
    </message>
    <message>
        <source>error</source>
        <translation>ошибка</translation>
    </message>
    <message>
        <source>warning</source>
        <translation>предупреждение</translation>
    </message>
    <message>
        <source>holds no sys folder, so it is no mod folder</source>
        <translation>в папке нет папки sys: это не папка мода</translation>
    </message>
    <message>
        <source>cannot read the folder %1: %2</source>
        <translation>папка не читается: %1: %2</translation>
    </message>
    <message>
        <source>a named pipe</source>
        <translation>именованный канал</translation>
    </message>
    <message>
        <source>a socket</source>
        <translation>сокет</translation>
    </message>
    <message>
        <source>a character device</source>
        <translation>символьное устройство</translation>
    </message>
    <message>
        <source>a block device</source>
        <translation>блочное устройство</translation>
    </message>
    <message>
        <source>a folder</source>
        <translation>папка</translation>
    </message>
    <message>
        <source>not a file</source>
        <translation>не файл</translation>
    </message>
    <message>
        <source>cannot list the folder: %1</source>
        <translation>не удаётся прочитать список файлов папки: %1</translation>
    </message>
    <message>
        <source>not a regular file but %1: not read</source>
        <translation>не обычный файл, а %1: не читается</translation>
    </message>
    <message>
        <source>a link to %1 that cannot be followed: %2</source>
        <translation>ссылка на %1, по которой не перейти: %2</translation>
    </message>
    <message>
        <source>larger than %1 bytes: not read</source>
        <translation>больше %1 байт: не читается</translation>
    </message>
    <message>
        <source>line longer than %1 bytes: the rest of the file is not read</source>
        <translation>строка длиннее %1 байт: остаток файла не читается</translation>
    </message>
    <message>
        <source>no line of the file is read: it is UTF-16 text; save it as Windows-1251 (ANSI)</source>
        <translation>ни одна строка файла не читается: это текст в UTF-16; сохраните его в Windows-1251 (ANSI)</translation>
    </message>
    <message>
        <source>no line of the file is read: its lines end in CR alone, which ends no line; save it with CR LF line ends</source>
        <translation>ни одна строка файла не читается: его строки кончаются одним CR, который строку не завершает; сохраните его с концами строк CR LF</translation>
    </message>
    <message>
        <source>no line of the file is read</source>
        <translation>ни одна строка файла не читается</translation>
    </message>
    <message>
        <source>%1 is not read: only %2 is, in lower case</source>
        <translation>%1 не читается: читается только %2, строчными буквами</translation>
    </message>
    <message>
        <source>%1 is not read: only %2 is, without spaces</source>
        <translation>%1 не читается: читается только %2, без пробелов</translation>
    </message>
    <message>
        <source>%1 is not read: a byte-order mark stands before it (the file is saved as UTF-8 with BOM)</source>
        <translation>%1 не читается: перед ним стоит метка порядка байтов (файл сохранён как UTF-8 с BOM)</translation>
    </message>
    <message>
        <source>%1 is not read: perhaps %2 was meant</source>
        <translation>%1 не читается: возможно, имелось в виду %2</translation>
    </message>
    <message>
        <source>icon is not a regular file but %2: %1</source>
        <translation>иконка — не обычный файл, а %2: %1</translation>
    </message>
</context>
<context>
    <name>Navigator</name>
    <message>
        <source>id=%1: no such item</source>
        <translation>id=%1: нет такого предмета</translation>
    </message>
    <message>
        <source> (not used up)</source>
        <translation> (не расходуется)</translation>
    </message>
    <message>
        <source>How to get</source>
        <translation>Как получить</translation>
    </message>
    <message>
        <source>Where used</source>
        <translation>Где используется</translation>
    </message>
    <message>
        <source>Show item</source>
        <translation>Показать предмет</translation>
    </message>
    <message>
        <source>Open in editor</source>
        <translation>Открыть в редакторе</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Копировать</translation>
    </message>
</context>
<context>
    <name>ProblemsPanel</name>
    <message>
        <source>Mod problems</source>
        <translation>Проблемы мода</translation>
    </message>
    <message>
        <source>No problems found</source>
        <translation>Проблем не найдено</translation>
    </message>
    <message>
        <source>Mod problems: errors %1, warnings %2</source>
        <translation>Проблемы мода: ошибок %1, предупреждений %2</translation>
    </message>
</context>
<context>
    <name>RowActions</name>
    <message>
        <source>The editor %1 could not be started: %2</source>
        <translation>Не удалось запустить редактор %1: %2</translation>
    </message>
    <message>
        <source>No application could be started to open %1. Set VISUAL or EDITOR to the editor of your choice.</source>
        <translation>Не удалось запустить приложение, чтобы открыть %1. Укажите нужный редактор в переменной VISUAL или EDITOR.</translation>
    </message>
    <message>
        <source>The editor %1 ended at once: %2.</source>
        <translation>Редактор %1 сразу завершился: %2.</translation>
    </message>
</context>
</TS>
