# The game's one typeface, chosen here for every build: Quicksand Bold, a rounded display face
# from Debian's fonts-quicksand (SIL Open Font License 1.1, which allows shipping it with the
# game and in the web build). It is copied or cut down at build time, never committed.
#   EYELET_FONT_SOURCE   the installed font file
#   EYELET_FONT_NAME     the file's name where a build puts it (build/fonts/, the web's assets/fonts/)
#   EYELET_FONT_LICENSE  the licence text that travels with the font in the web build
#   EYELET_FONT_PACKAGE  the Debian package that brings it (scripts/deps.sh installs it)
set(EYELET_FONT_PACKAGE fonts-quicksand)
set(EYELET_FONT_SOURCE /usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf)
set(EYELET_FONT_LICENSE /usr/share/doc/fonts-quicksand/copyright)
set(EYELET_FONT_NAME EyeletRounded-Bold.ttf)
if(NOT EXISTS ${EYELET_FONT_SOURCE})
  message(FATAL_ERROR "The game's font ${EYELET_FONT_SOURCE} is missing: install ${EYELET_FONT_PACKAGE} "
                      "(./test and ./play do so through scripts/deps.sh).")
endif()
