#!/usr/bin/env bash
# Checks the floors of app/: an include points down or sideways, never up.
#
#   0 tables/                                   the table layer
#   1 services/                                 status, prompts, messages, settings
#   2 enginehost/ import/ matching/ review/ output/   the workers
#   3 shell/                                    the roof: windows, forms, batch mode, job controller
#
# and the application and the command line see only the engine's public
# face (engine/include: lorvexactivex.h, com/com.h, com/server_loader.h);
# tests may reach further (they link the engine's inside on purpose).
# Prints every include that breaks a rule and exits 1 if there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

floor() {
  case "$1" in
    tables) echo 0 ;;
    services) echo 1 ;;
    enginehost | import | matching | review | output) echo 2 ;;
    shell) echo 3 ;;
    *) echo "" ;;
  esac
}

public_engine='^(lorvexactivex\.h|com/com\.h|com/server_loader\.h)$'
engine_rooms='^(com|object|refdata|names|keys|address|compare)/'
bad=0
while IFS= read -r file; do
  from_dir=${file#app/}
  from_dir=${from_dir%%/*}
  from=$(floor "$from_dir")
  test_file=0
  case "$file" in *_test.cpp | *_test_*.h | *_test.h | *test_support*.h | *_fixture.h | */fuzz/*) test_file=1 ;; esac
  while IFS= read -r included; do
    to_dir=${included%%/*}
    to=$(floor "$to_dir")
    if [ -n "$from" ] && [ -n "$to" ] && [ "$to" -gt "$from" ]; then
      echo "$file: includes $included, a floor above ($from_dir over $to_dir)"
      bad=1
    fi
    if [ "$test_file" = 0 ] && [[ "$included" =~ $engine_rooms ]] && ! [[ "$included" =~ $public_engine ]]; then
      echo "$file: includes $included, inside the engine (only engine/include is public)"
      bad=1
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find app tools -name '*.cpp' -o -name '*.h' | sort)
if [ "$bad" = 0 ]; then echo "layers: every include in app/ and tools/ points down or sideways; the engine is reached through engine/include"; fi
exit "$bad"
