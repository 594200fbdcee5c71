# Writes the licence page of the game's resources: the template with @NOTICES@ replaced by the
# copyright files of the libraries and fonts the game ships, as the build machine's Debian
# packages carry them (verbatim, HTML-escaped). Run as
#     cmake -DTEMPLATE=in.html -DOUTPUT=out.html -P LicensePage.cmake
set(notices
    "Motoya L Maruberi (font)|/usr/share/doc/fonts-motoya-l-maruberi/copyright"
    "Apache License 2.0 (Motoya L Maruberi)|/usr/share/common-licenses/Apache-2.0"
    "M+ FONTS (font)|/usr/share/doc/fonts-mplus/copyright"
    "Noto Sans CJK (font)|/usr/share/doc/fonts-noto-cjk/copyright"
    "SDL2|/usr/share/doc/libsdl2-2.0-0/copyright"
    "SDL2_mixer|/usr/share/doc/libsdl2-mixer-2.0-0/copyright"
    "FreeType|/usr/share/doc/libfreetype6/copyright"
    "SQLite|/usr/share/doc/libsqlite3-0/copyright"
    "libpng|/usr/share/doc/libpng16-16/copyright")
set(body "")
foreach(entry IN LISTS notices)
    string(FIND "${entry}" "|" bar)
    string(SUBSTRING "${entry}" 0 ${bar} title)
    math(EXPR start "${bar} + 1")
    string(SUBSTRING "${entry}" ${start} -1 file)
    if(NOT EXISTS "${file}")
        # A font the build machine does not have is not shipped either.
        continue()
    endif()
    file(READ "${file}" text)
    string(REPLACE "&" "&amp;" text "${text}")
    string(REPLACE "<" "&lt;" text "${text}")
    string(REPLACE ">" "&gt;" text "${text}")
    string(APPEND body "<h2>${title}</h2>\n<pre>${text}</pre>\n")
endforeach()
file(READ "${TEMPLATE}" page)
string(REPLACE "@NOTICES@" "${body}" page "${page}")
file(WRITE "${OUTPUT}" "${page}")
