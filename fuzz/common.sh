# Sourced by fuzz/run and fuzz/smoke: builds the fuzz targets and sets the
# sanitizers' options. Run from the project's root.

build="${FUZZ_BUILD:-build-fuzz}"

# Coverage instrumentation everywhere, with AddressSanitizer and
# UndefinedBehaviorSanitizer as the sanitizer build has them. Runs started
# side by side share the build: a lock keeps their configure and build steps
# one after the other (two configures at once trip over each other's
# include links).
build_fuzz_targets() {
  mkdir -p "$build"
  (
    flock 9
    CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DKESTRO_FUZZ=ON -DKESTRO_SANITIZE=ON -DKESTRO_BENCH=OFF -DKESTRO_GTK=OFF >/dev/null
    cmake --build "$build" --target $(fuzz_targets)
  ) 9>"$build/.build-lock"
}

# Target names from the table fuzz/targets, or one field of a target's row.
fuzz_targets() { grep -v '^#' fuzz/targets | awk 'NF { print $1 }'; }
fuzz_field() { awk -v t="$1" -v f="$2" '$1 == t { print $f }' fuzz/targets; }
fuzz_seeds() { awk -v t="$1" '$1 == t { for (i = 5; i <= NF; i++) print $i }' fuzz/targets; }
fuzz_options() { local o; o=$(fuzz_field "$1" 4); [ "$o" = "-" ] || echo "${o//,/ }"; }

fuzz_binary() { find "$build/fuzz" -type f -name "$1" -perm -u+x | head -n 1; }

# The target's dictionaries joined into one file, as libFuzzer takes one.
fuzz_dictionary() {
  local out="$build/dictionaries/$1.dict" names
  names=$(fuzz_field "$1" 3)
  mkdir -p "$build/dictionaries"
  : >"$out"
  if [ "$names" != "-" ]; then
    for name in ${names//,/ }; do cat "fuzz/dictionaries/$name" >>"$out"; done
  fi
  echo "$out"
}

# Text is laid out with the tests' fonts. Most of a run's time goes to the
# sanitizer's allocator: a small quarantine keeps its memory warm
# (use-after-free is still caught right after the free), new blocks are not
# filled, allocation stacks are short (a replay of the input gives full
# ones). Fontconfig keeps allocations that LeakSanitizer cannot follow
# until exit: see lsan.supp.
export FONTCONFIG_FILE="$PWD/tests/fonts.conf"
export ASAN_OPTIONS="${ASAN_OPTIONS:-quarantine_size_mb=16:malloc_context_size=8:max_malloc_fill_size=0:detect_stack_use_after_return=0}"
export LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1"
