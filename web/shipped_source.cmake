# Writes OUTPUT, a C++ source that puts the files FILES (separated by |) in
# the folder FOLDER of the page module's file system before the program
# starts, as an installed game finds its shipped files beside it: the
# module's file system is emscripten's no more, which packed them itself.
#   cmake -DOUTPUT=... -DFOLDER=/t -DFILES="a|b" -P shipped_source.cmake
string(REPLACE "|" ";" files "${FILES}")
set(arrays "")
set(table "")
set(index 0)
foreach(file ${files})
  get_filename_component(name ${file} NAME)
  file(READ ${file} hex HEX)
  string(REGEX REPLACE "(..)" "0x\\1," bytes "${hex}")
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(APPEND arrays "const unsigned char FILE_${index}[] = {${bytes}};\n")
  string(APPEND table "    {\"${FOLDER}/${name}\", FILE_${index}, ${size}},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE ${OUTPUT}.part "// Made by web/shipped_source.cmake from the game's shipped files.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

${arrays}
struct ShippedFile {
    const char* path;
    const unsigned char* bytes;
    unsigned size;
};
const ShippedFile SHIPPED[] = {
${table}};

// Before main, as the files are there before an installed game starts.
__attribute__((constructor)) void put_shipped_files()
{
    mkdir(\"${FOLDER}\", 0777);
    for (const ShippedFile& file : SHIPPED) {
        int fd = open(file.path, O_WRONLY | O_CREAT | O_TRUNC, 0777);
        if (fd < 0)
            continue;
        bool whole = write(fd, file.bytes, file.size) == ssize_t(file.size);
        close(fd);
        if (!whole)
            unlink(file.path);  // none rather than part of one
    }
}

}  // namespace
")
file(COPY_FILE ${OUTPUT}.part ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.part)
