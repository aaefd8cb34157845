# shellcheck shell=bash
# Sourced by the scripts that run as root: the lab, the demo and the tests.
# Under sudo they act for the user who ran it: what they start runs as that
# user, and what they write into the checkout is handed back to them. Run as
# root without sudo, everything stays root's.

# The invoking user's id, when root runs for someone through sudo; nothing
# otherwise.
invoking_uid() {
  [ "$(id -u)" -eq 0 ] && [[ ${SUDO_UID:-} =~ ^[0-9]+$ ]] && [ "$SUDO_UID" -ne 0 ] &&
    echo "$SUDO_UID"
  return 0
}

invoking_gid() {
  if [[ ${SUDO_GID:-} =~ ^[0-9]+$ ]]; then echo "$SUDO_GID"; else invoking_uid; fi
}

# invoking_user_prefix NAME: sets the array NAME to the words that run a
# command as the invoking user, with that user's HOME, when there is one (a
# setpriv call); to nothing otherwise. The environment is kept (DISPLAY, the
# lab's variables). A prefix, not a function, so that ip netns exec can run it.
invoking_user_prefix() {
  local -n prefix=$1
  local uid gid entry groups
  prefix=()
  uid=$(invoking_uid)
  [ -n "$uid" ] || return 0
  gid=$(invoking_gid)
  entry=$(getent passwd "$uid" || true)
  groups=--clear-groups
  [ -n "$entry" ] && groups=--init-groups
  # shellcheck disable=SC2034 # the caller's array, through the name
  prefix=(setpriv --reuid="$uid" --regid="$gid" "$groups" --
    env HOME="$(cut -d: -f6 <<<"${entry:-::::::/}")" USER="${SUDO_USER:-$uid}"
    LOGNAME="${SUDO_USER:-$uid}")
}

# as_invoking_user COMMAND [ARGS...]: runs COMMAND as the invoking user when
# there is one, as it is otherwise.
as_invoking_user() {
  local as_user
  invoking_user_prefix as_user
  "${as_user[@]}" "$@"
}

# give_to_invoking_user PATH...: hands files that root wrote back to the
# invoking user, when there is one.
give_to_invoking_user() {
  local uid gid path
  uid=$(invoking_uid)
  [ -n "$uid" ] || return 0
  gid=$(invoking_gid)
  for path in "$@"; do
    [ -e "$path" ] && chown -R "$uid:$gid" "$path"
  done
  return 0
}

# run_as_root NAME SCRIPT [ARGS...]: returns at once when root runs it.
# Otherwise runs SCRIPT again through sudo, keeping the display's and the
# project's variables, and does not return; without sudo it says what to do
# and returns 1.
run_as_root() {
  local name=$1 var
  shift
  [ "$(id -u)" -eq 0 ] && return 0
  if command -v sudo >/dev/null; then
    echo "$name: the lab's network namespaces need root; asking sudo" >&2
    local keep=()
    for var in DISPLAY WAYLAND_DISPLAY XAUTHORITY XDG_RUNTIME_DIR $(compgen -e VAZ_); do
      [ -n "${!var+x}" ] && keep+=("$var=${!var}")
    done
    exec sudo -- env "${keep[@]}" "$@"
  fi
  echo "$name: the lab's network namespaces need root, and sudo is not installed:" >&2
  echo "$name: run it as root (su -c '$*')" >&2
  return 1
}
