#!/usr/bin/env bash
# An ssh stand-in for GNU parallel's --ssh: runs the command on this machine, as ssh would run it
# on the host named (parallel calls "ssh [options] HOST -- COMMAND..."). Every host named is then a
# host of its own to parallel, all sharing this machine's files, as hosts sharing a network folder
# do. The host's name is in VANTREL_TEST_HOST and each call is noted in $VANTREL_TEST_SSH_LOG.
set -euo pipefail
host=
while [ $# -gt 0 ]; do
    case "$1" in
        -l | -p | -o | -i | -F) shift 2 ;;
        --) shift; break ;;
        -*) shift ;;
        *) host=$1; shift; [ "${1:-}" = "--" ] && shift; break ;;
    esac
done
[ -n "$host" ] || { echo "local_ssh: no host" >&2; exit 255; }
[ -z "${VANTREL_TEST_SSH_LOG:-}" ] || echo "$host" >>"$VANTREL_TEST_SSH_LOG"
export VANTREL_TEST_HOST=$host
# A login exports SHELL, the user's shell, and parallel's remote worker runs the job with it. CI
# may start the tests without it: bash then sets SHELL to the login shell but does not export it.
export SHELL
exec bash -c "$*"
