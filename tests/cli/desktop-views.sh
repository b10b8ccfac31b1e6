#!/bin/bash
# The views the desktop program's --help lists are the views --render knows (its usage
# error names them from the table of view kinds), in the same order:
#   desktop-views.sh TARVELO
tarvelo=$1
helped=$("$tarvelo" --help | awk '/^views:$/ {f = 1; next} /^[^ ]/ {f = 0} f && /^  [^ ]/ {print $1}' | tr '\n' ' ')
known=$("$tarvelo" --render 2>&1 >/dev/null | sed -n 's/^views: //p')
[ "$helped" = "$known " ] && exit 0
echo "--help lists: $helped"
echo "--render knows: $known"
exit 1
