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
With --lsp: 0 when the editor ended it with shutdown and exit, else 1.
</source>
        <translation>
С --check каждая находка — строка «ФАЙЛ:СТРОКА: ошибка: ...» для того, о чём
окно сообщает при запуске, «ФАЙЛ:СТРОКА: предупреждение: ...» для остального.

Коды возврата:
  0  окно закрыто или выбор папки отменён; с --check: ничего не найдено
  1  с --check: найдены ошибки или предупреждения
  2  неверный параметр или папка, в которую нельзя войти
С --lsp: 0, когда редактор завершил его через shutdown и exit, иначе 1.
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
    <message>
        <source>a language server for editors, on standard input and output</source>
        <translation>языковой сервер для редакторов, на стандартных вводе и выводе</translation>
    </message>
    <message>
        <source>with --lsp: the channel (the only one)</source>
        <translation>с --lsp: канал связи (он единственный)</translation>
    </message>
    <message>
        <source>option %1 goes with %2</source>
        <translation>параметр %1 задаётся только вместе с %2</translation>
    </message>
    <message>
        <source>option %1 takes no other argument</source>
        <translation>параметр %1 не сочетается с другими аргументами</translation>
    </message>
</context>
<context>
    <name>EditLoop</name>
    <message>
        <source>Mod problems…</source>
        <translation>Проблемы мода…</translation>
    </message>
    <message>
        <source>Nothing changed: the files are as read</source>
        <translation>Ничего не изменилось: файлы такие же, как прочитанные</translation>
    </message>
    <message>
        <source>The files were read again</source>
        <translation>Файлы прочитаны заново</translation>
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
    <message>
        <source>Filter</source>
        <translation>Фильтр</translation>
    </message>
    <message>
        <source>Show only the rows that match (Ctrl+Shift+F); Esc: all rows again</source>
        <translation>Показать только подходящие строки (Ctrl+Shift+F); Esc: снова все строки</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 из %2</translation>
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
    <name>LanguageServer</name>
    <message>
        <source>No item with id=%1</source>
        <translation>Нет предмета с id=%1</translation>
    </message>
    <message>
        <source>Defined at %1</source>
        <translation>Определён в %1</translation>
    </message>
    <message>
        <source>Combinations that make it: %1; that need it: %2</source>
        <translation>Комбинаций, дающих его: %1; требующих его: %2</translation>
    </message>
    <message>
        <source> (not used up in %1)</source>
        <translation> (не расходуется в %1)</translation>
    </message>
    <message>
        <source>no item with id=%1</source>
        <translation>нет предмета с id=%1</translation>
    </message>
    <message>
        <source>%1 × %2 (id=%3)</source>
        <translation>%1 × %2 (id=%3)</translation>
    </message>
    <message>
        <source> (not used up)</source>
        <translation> (не расходуется)</translation>
    </message>
    <message>
        <source>A combination beyond the last one read: not read</source>
        <translation>Комбинация сверх последней прочитанной: не читается</translation>
    </message>
    <message>
        <source>nothing</source>
        <translation>ничего</translation>
    </message>
    <message>
        <source>Combination %1</source>
        <translation>Комбинация %1</translation>
    </message>
    <message>
        <source>Makes: %1</source>
        <translation>Даёт: %1</translation>
    </message>
    <message>
        <source>Needs: %1</source>
        <translation>Требует: %1</translation>
    </message>
    <message>
        <source>id=%1 defined before</source>
        <translation>id=%1 определён раньше</translation>
    </message>
    <message>
        <source>Not used up: the combination needs this item but does not take it.</source>
        <translation>Не расходуется: комбинация требует этот предмет, но не забирает его.</translation>
    </message>
    <message>
        <source>the item&apos;s id, 1 to 2000: the lines after it write its row</source>
        <translation>id предмета, от 1 до 2000: строки после него пишут в его строку</translation>
    </message>
    <message>
        <source>the item&apos;s name, shown in its row</source>
        <translation>название предмета, показывается в его строке</translation>
    </message>
    <message>
        <source>the item&apos;s icon (bmp, ico, emf, wmf), a path in the mod</source>
        <translation>значок предмета (bmp, ico, emf, wmf), путь в моде</translation>
    </message>
    <message>
        <source>the item&apos;s description, shown after its name</source>
        <translation>описание предмета, показывается после названия</translation>
    </message>
    <message>
        <source>a value beginning with 0 shows the item&apos;s row in red</source>
        <translation>значение, начинающееся с 0, показывает строку предмета красным</translation>
    </message>
    <message>
        <source>begins a combination</source>
        <translation>начинает комбинацию</translation>
    </message>
    <message>
        <source>the combination&apos;s id text, shown in its row</source>
        <translation>текст id комбинации, показывается в её строке</translation>
    </message>
    <message>
        <source>what the combination needs: item id, count, and ,stay when it is not used up</source>
        <translation>что комбинация требует: id предмета, количество и ,stay, если он не расходуется</translation>
    </message>
    <message>
        <source>what the combination makes: item id and count</source>
        <translation>что комбинация даёт: id предмета и количество</translation>
    </message>
    <message>
        <source>the id after the highest defined</source>
        <translation>id после наибольшего определённого</translation>
    </message>
    <message>
        <source>the lowest free id</source>
        <translation>наименьший свободный id</translation>
    </message>
    <message>
        <source>Write %1 as the readers read it: %2</source>
        <translation>Записать %1 так, как читается: %2</translation>
    </message>
    <message>
        <source>There is no item id here to rename.</source>
        <translation>Здесь нет id предмета, который можно переименовать.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a plain number.</source>
        <translation>«%1» — не простое число.</translation>
    </message>
    <message>
        <source>Item ids go from 1 to %1.</source>
        <translation>id предметов бывают от 1 до %1.</translation>
    </message>
    <message>
        <source>id=%1 is taken by %2.</source>
        <translation>id=%1 уже занят: %2.</translation>
    </message>
    <message>
        <source>%1:%2 names the item in a way a rename cannot change.</source>
        <translation>%1:%2 называет предмет так, что переименование не может это изменить.</translation>
    </message>
    <message>
        <source>This is no definition file of a mod.</source>
        <translation>Это не файл определений мода.</translation>
    </message>
    <message>
        <source>Take away the byte-order mark</source>
        <translation>Убрать метку порядка байтов</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Find…</source>
        <translation>Найти…</translation>
    </message>
    <message>
        <source>Filter…</source>
        <translation>Фильтр…</translation>
    </message>
    <message>
        <source>Items</source>
        <translation>Предметы</translation>
    </message>
    <message>
        <source>Combinations</source>
        <translation>Комбинации</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Файл</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>About</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>A program to look up the items and their combinations of Stranded II and its mods</source>
        <translation>Программа для определения предметов и их комбинаций для Stranded II и модов</translation>
    </message>
    <message>
        <source>Start it with the mod&apos;s folder, for example kettrow &quot;mods/Stranded II&quot;, or inside it</source>
        <translation>Поместите программу в папку с модом. Пример &quot;mods/Stranded II&quot;</translation>
    </message>
    <message>
        <source>Author Vaskrel</source>
        <translation>Автор Vaskrel</translation>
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
    <message>
        <source>Open the item&apos;s definition</source>
        <translation>Открыть определение предмета</translation>
    </message>
    <message>
        <source>Red: its editor= value begins with 0, so the game&apos;s editor does not offer this item.</source>
        <translation>Красная: её значение editor= начинается с 0, поэтому редактор игры не предлагает этот предмет.</translation>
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
    <message>
        <source>Close (Esc, F8)</source>
        <translation>Закрыть (Esc, F8)</translation>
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
<context>
    <name>WindowsCommandLine</name>
    <message>
        <source>Checks the Stranded II mod in FOLDER (without it, in the working
directory): the files sys/items*.inf and sys/combinations*.inf. The
Windows program has no window: --check or --lsp is needed.

</source>
        <translation>Проверяет мод Stranded II из ПАПКИ (без неё — из текущей): файлы
sys/items*.inf и sys/combinations*.inf. У программы для Windows нет
окна: нужен --check или --lsp.

</translation>
    </message>
    <message>
        <source>
With --check, each problem is a line &quot;FILE:LINE: error: ...&quot; for what
the Linux program&apos;s window reports in its box, &quot;FILE:LINE: warning: ...&quot;
for the rest.

Exit status:
  0  with --check: nothing found
  1  with --check: problems found
  2  a bad option, or a folder that cannot be entered
With --lsp: 0 when the editor ended it with shutdown and exit, else 1.
</source>
        <translation>
С --check каждая находка — строка «ФАЙЛ:СТРОКА: ошибка: ...» для того, о чём
окно программы для Linux сообщает при запуске, «ФАЙЛ:СТРОКА: предупреждение: ...»
для остального.

Коды возврата:
  0  с --check: ничего не найдено
  1  с --check: найдены ошибки или предупреждения
  2  неверный параметр или папка, в которую нельзя войти
С --lsp: 0, когда редактор завершил его через shutdown и exit, иначе 1.
</translation>
    </message>
    <message>
        <source>the Windows program has no window: use --check or --lsp</source>
        <translation>у программы для Windows нет окна: укажите --check или --lsp</translation>
    </message>
</context>
</TS>
