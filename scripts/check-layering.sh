#!/usr/bin/env bash
# check-layering.sh -- refuses #include lines under src/ that reach across a layer, naming file and line.
#
# The build keeps SDL, OpenGL and Bullet include directories away from the game and the headless app,
# but the system include path still resolves <SDL2/SDL.h> or <epoxy/gl.h> for anyone: this check is
# what refuses them. Usage: check-layering.sh [ROOT], where ROOT holds src/ (default: this repository).
set -euo pipefail

root="${1:-$(dirname "$0")/..}"
cd "$root"

# One rule a call: the headers (an extended regex on the included name), the files under src/ that may
# include them (an extended regex on the path), and whose headers they are, for the message.
header_rules=()
allowed_files=()
owners=()
rule() {
    header_rules+=("$1")
    allowed_files+=("$2")
    owners+=("$3")
}
rule '^(SDL[^/]*\.h|SDL2/.*|epoxy/.*|GL/.*|GLES[0-9]*/.*|EGL/.*|KHR/.*|stb/.*|stb_[^/]*\.h)$' \
     '^src/engine/backend/' \
     "the window back end's (SDL, OpenGL, stb): only src/engine/backend/ may include it"
rule '^(bt[A-Z][^/]*\.h|LinearMath/.*|BulletCollision/.*|BulletDynamics/.*|BulletSoftBody/.*|Bullet3[^/]*/.*|bullet/.*)$' \
     '^src/engine/physics/(PhysicsNative\.h|[^/]*\.cpp)$' \
     "Bullet's: only PhysicsNative.h and the physics sources may include it"
rule '^engine/physics/PhysicsNative\.h$' \
     '^src/engine/physics/[^/]*\.cpp$' \
     "Bullet's side of the physics: only the physics sources may include it"
rule '^(emscripten\.h|emscripten/.*|AL/.*)$' \
     '^src/engine/backend/web/|^src/app/WebMain\.cpp$' \
     "the browser back end's (emscripten, its OpenAL): only src/engine/backend/web/ and the browser's entry may include it"
rule '^engine/backend/' \
     '^src/engine/backend/|^src/app/WindowRun\.cpp$|^src/app/WebMain\.cpp$' \
     "the window back end's: only the back end, the window run and the browser's entry may include it"
rule '^app/WindowRun\.h$' \
     '^src/app/(main|WindowRun)\.cpp$' \
     "the window run's: only main.cpp may include it, the headless app library never"
rule '^(startup|levels|hook|obstacles|ui|market|audio|publisher|app)/' \
     '^src/(startup|levels|hook|obstacles|ui|market|audio|publisher|app)/' \
     "the game's: the engine knows nothing of the game"

include_line='^[[:space:]]*#[[:space:]]*include[[:space:]]*([<"])([^>"]+)[>"]'

if [[ ! -d src ]] || [[ -z "$(find src -type f \( -name '*.h' -o -name '*.cpp' \) -print -quit)" ]]; then
    echo "check-layering: no sources under $(pwd)/src" >&2
    exit 2
fi

failures=0
while IFS= read -r match; do
    file="${match%%:*}"
    rest="${match#*:}"
    line="${rest%%:*}"
    text="${rest#*:}"
    [[ "$text" =~ $include_line ]] || continue
    header="${BASH_REMATCH[2]}"
    if [[ "${BASH_REMATCH[1]}" == '<' ]]; then spelled="<$header>"; else spelled="\"$header\""; fi
    for i in "${!header_rules[@]}"; do
        if [[ "$header" =~ ${header_rules[i]} ]] && ! [[ "$file" =~ ${allowed_files[i]} ]]; then
            echo "$file:$line: #include $spelled is ${owners[i]}"
            failures=$((failures + 1))
        fi
    done
done < <(grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.inl' \
             '^[[:space:]]*#[[:space:]]*include' src | LC_ALL=C sort -t: -k1,1 -k2,2n)

if ((failures > 0)); then
    echo "check-layering: $failures include(s) cross a layer" >&2
    exit 1
fi
echo "check-layering: every include under src/ keeps to its layer"
