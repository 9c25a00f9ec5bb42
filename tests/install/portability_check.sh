#!/bin/sh
# Keeps the platform at the edge, so the same code builds for phones:
#   portability_check.sh SOURCE_DIR
# In app/, src/ and engine/ (tools, tests and benchmarks run on the build machine only):
# - SDL is included only under engine/sdl/;
# - POSIX and other operating-system headers and calls appear only in engine/sdl/ and in
#   engine/core/files.cpp (the atomic writes of the per-user files);
# - bundled files are read only through the engine's FileReader: plain file reads and
#   folder listings appear only in engine/sdl/, in the per-user data code
#   (engine/core/files.cpp, preferences.cpp), in the disk reader for tools and tests
#   (engine/core/file_reader.cpp) and in the script reader of scripted runs
#   (engine/automation/script.cpp); and only engine/core/ builds a DiskFileReader;
# - no process is started and nothing reads /proc outside engine/sdl/.
# Each finding is printed as FILE:LINE: TEXT with the rule it breaks.
set -u
if [ $# -ne 1 ]; then
    echo "usage: portability_check.sh SOURCE_DIR" >&2
    exit 2
fi
cd "$1" || exit 2

found=0
# rule NAME REGEX ALLOWED...: the files of app/, src/ and engine/ outside the allowed ones
# (paths, or folders ending in /) must not match REGEX (extended, per line, outside //
# comments).
rule() {
    name=$1
    regex=$2
    shift 2
    files=$(find app src engine -type f \( -name '*.cpp' -o -name '*.h' \) | LC_ALL=C sort |
        while read -r file; do
            for allowed in "$@"; do
                case $file in "$allowed") continue 2 ;; esac
                case $allowed in */) case $file in "$allowed"*) continue 2 ;; esac ;; esac
            done
            printf '%s\n' "$file"
        done)
    [ -n "$files" ] || return 0
    # grep all files at once; a hit counts only if it is still there without the comment.
    hits=$(printf '%s\n' "$files" | tr '\n' '\0' | xargs -0 grep -nHE -- "$regex" |
        while IFS= read -r hit; do
            code=$(printf '%s\n' "${hit#*:*:}" | sed 's://.*$::')
            printf '%s\n' "$code" | grep -qE -- "$regex" && printf '%s\n' "$hit"
        done)
    if [ -n "$hits" ]; then
        printf '%s\n' "$hits" | sed "s|\$|    [$name]|" >&2
        found=1
    fi
}

rule "SDL outside engine/sdl" '#[[:space:]]*include[[:space:]]*[<"]SDL' engine/sdl/
rule "operating-system header" \
    '#[[:space:]]*include[[:space:]]*<(unistd|fcntl|dirent|pwd|grp|dlfcn|pthread|signal|termios|poll|syslog|spawn|glob|fnmatch|libgen|netdb|ifaddrs|windows|winsock2|direct|io)\.h>|#[[:space:]]*include[[:space:]]*<(sys|arpa|netinet|linux|android|mach|X11|wayland)/' \
    engine/sdl/ engine/core/files.cpp
# Common names (open, read, ...) count only called at global scope (::open); the rest
# are POSIX-only names whatever the qualification, member calls aside.
rule "POSIX call" \
    '(^|[^[:alnum:]_])::(open|close|read|write|stat|access|dup|dup2|pipe|kill|signal|sleep)[[:space:]]*\(|(^|[^[:alnum:]_.>:])(::)?(fsync|fdatasync|getpid|getppid|getuid|geteuid|getpwuid|getpwnam|mkstemp|mkdtemp|realpath|readlink|symlink|unlink|rmdir|chmod|chown|lstat|fstat|opendir|readdir|closedir|dlopen|dlsym|mmap|munmap|usleep|nanosleep|sigaction|setenv|unsetenv)[[:space:]]*\(' \
    engine/sdl/ engine/core/files.cpp
rule "process or /proc" \
    '(^|[^[:alnum:]_.>])(std::)?(system|popen|fork|vfork|execl|execlp|execle|execv|execvp|execvpe|posix_spawn|posix_spawnp)[[:space:]]*\(|"/proc/|xdg-open' \
    engine/sdl/
rule "file read outside the FileReader" \
    'std::(basic_)?ifstream|std::fstream|(^|[^[:alnum:]_])fopen[[:space:]]*\(|freopen[[:space:]]*\(|directory_iterator|std::filesystem::(file_size|last_write_time|status|symlink_status)[[:space:]]*\(' \
    engine/sdl/ engine/core/files.cpp engine/core/preferences.cpp \
    engine/core/file_reader.cpp engine/automation/script.cpp
rule "DiskFileReader outside engine/core" 'DiskFileReader' engine/core/

if [ "$found" -ne 0 ]; then
    echo "portability_check: platform calls outside the places that may make them (above);" \
         "move them behind engine/sdl/ or an engine interface" >&2
    exit 1
fi
echo "portability_check: app/, src/ and engine/ keep platform calls in their places"
exit 0
