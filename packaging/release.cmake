# The release that project() names, as packaging/changelog records it: its
# top entry must be for this version, and gives the release date that the
# metainfo and the manual page show, and its maintainer, the package's.
# Sets KETTROW_RELEASE_DATE (YYYY-MM-DD) and KETTROW_MAINTAINER.
set(changelog ${CMAKE_CURRENT_LIST_DIR}/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
file(STRINGS ${changelog} changelog_lines)

list(GET changelog_lines 0 top)
string(REPLACE "." "\\." version_pattern "${PROJECT_VERSION}")
if(NOT top MATCHES "^${PROJECT_NAME} \\(${version_pattern}\\) ")
    message(FATAL_ERROR "packaging/changelog does not begin with an entry for "
        "${PROJECT_NAME} ${PROJECT_VERSION}, the version project() sets: add one")
endif()

# The first trailer line is the top entry's: " -- Name <mail>  Tue, 15 Dec 2026 ...".
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
foreach(line IN LISTS changelog_lines)
    if(line MATCHES "^ -- (.*)  [A-Z][a-z][a-z], ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
        set(KETTROW_MAINTAINER "${CMAKE_MATCH_1}")
        list(FIND months ${CMAKE_MATCH_3} month)
        math(EXPR month "${month} + 1")
        if(month LESS 10)
            set(month 0${month})
        endif()
        set(day ${CMAKE_MATCH_2})
        if(day LESS 10)
            set(day 0${day})
        endif()
        set(KETTROW_RELEASE_DATE ${CMAKE_MATCH_4}-${month}-${day})
        break()
    endif()
endforeach()
if(NOT KETTROW_RELEASE_DATE)
    message(FATAL_ERROR "packaging/changelog: no date in the top entry's trailer line")
endif()
