#!/bin/bash
# A monkey run is a function of its seed: two runs of one seed side by side, the second with
# its heap scrambled (every object at another address, in another order), print the same
# digests at every progress line and at the end.
#
#   replays_alike.sh MONKEY_RUNNER ARGS...
set -u
runner=$1
shift
exec 3< <("$runner" "$@" 2>&1)
exec 4< <("$runner" "$@" --scramble-heap 2>&1)
plain=$(cat <&3)
scrambled=$(cat <&4)
digests() { grep -o 'survived.*\|[0-9]* events.*digest [0-9a-f]*' | grep -o 'digest [0-9a-f]*'; }
a=$(digests <<<"$plain")
b=$(digests <<<"$scrambled")
if ! grep -q survived <<<"$plain" || ! grep -q survived <<<"$scrambled"; then
    echo "replays_alike: a run did not survive:"
    echo "$plain" | tail -n 20
    echo "$scrambled" | tail -n 20
    exit 1
fi
if [ "$a" != "$b" ]; then
    echo "replays_alike: the runs of one seed went different ways (digests: plain, scrambled):"
    diff <(echo "$a") <(echo "$b") | head -n 10
    exit 1
fi
echo "replays_alike: $(wc -l <<<"$a") digests alike; $(grep survived <<<"$plain")"
