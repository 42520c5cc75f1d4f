#!/usr/bin/env bash
# check-layering-test.sh -- the layering check refuses each crossing include, with its file and line, and
# lets the allowed ones through. Usage: check-layering-test.sh PATH/TO/check-layering.sh
set -uo pipefail

check="${1:?usage: check-layering-test.sh PATH/TO/check-layering.sh}"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
failed=0

fail() {
    echo "FAIL: $*"
    failed=1
}

# Runs the check over a tree of the given files (path, then its second line); sets `output` and `status`.
run_tree() {
    local tree="$scratch/tree$((++trees))"
    mkdir -p "$tree/src"
    while (($# >= 2)); do
        mkdir -p "$tree/$(dirname "$1")"
        printf '// %s -- a case\n%s\n' "$(basename "$1")" "$2" >"$tree/$1"
        shift 2
    done
    output="$(bash "$check" "$tree" 2>&1)"
    status=$?
}
trees=0

# file | its include line | refused or allowed
cases=(
    'src/hook/Hook.cpp|#include <SDL2/SDL.h>|refused'
    'src/ui/View.h|#include <SDL.h>|refused'
    'src/startup/Boot.cpp|#include <epoxy/gl.h>|refused'
    'src/engine/render/Mesh.cpp|#include <GL/gl.h>|refused'
    'src/engine/ui/Text.cpp|#include <stb/stb_truetype.h>|refused'
    'src/app/Session.cpp|#include <SDL2/SDL_timer.h>|refused'
    'src/hook/Hook.cpp|  #  include   <SDL2/SDL.h>|refused'
    'src/engine/backend/sdl/Window.cpp|#include <SDL2/SDL.h>|allowed'
    'src/engine/backend/sdl/Program.cpp|#include <epoxy/gl.h>|allowed'
    'src/obstacles/Crate.cpp|#include <btBulletDynamicsCommon.h>|refused'
    'src/engine/scene/Node.cpp|#include <LinearMath/btVector3.h>|refused'
    'src/levels/Wave.cpp|#include <bullet/btBulletCollisionCommon.h>|refused'
    'src/engine/physics/Rigidbody.h|#include <btBulletDynamicsCommon.h>|refused'
    'src/engine/backend/sdl/Window.cpp|#include <btBulletDynamicsCommon.h>|refused'
    'src/engine/physics/PhysicsNative.h|#include <btBulletDynamicsCommon.h>|allowed'
    'src/engine/physics/PhysicsWorld.cpp|#include <BulletDynamics/Dynamics/btRigidBody.h>|allowed'
    'src/hook/Hook.cpp|#include "engine/physics/PhysicsNative.h"|refused'
    'src/engine/physics/Rigidbody.h|#include "engine/physics/PhysicsNative.h"|refused'
    'src/engine/physics/PhysicsQueries.cpp|#include "engine/physics/PhysicsNative.h"|allowed'
    'src/app/Session.cpp|#include "engine/backend/sdl/SdlWindow.h"|refused'
    'src/hook/HookView.cpp|#include "engine/backend/gl/GlRenderer.h"|refused'
    'src/app/WindowRun.cpp|#include "engine/backend/sdl/SdlWindow.h"|allowed'
    'src/app/Automation.cpp|#include "app/WindowRun.h"|refused'
    'src/engine/backend/gl/GlProgram.cpp|#include <GLES3/gl3.h>|allowed'
    'src/engine/backend/web/WebCanvas.cpp|#include <emscripten/html5.h>|allowed'
    'src/app/WebMain.cpp|#include <emscripten.h>|allowed'
    'src/app/WebMain.cpp|#include "engine/backend/web/WebCanvas.h"|allowed'
    'src/engine/backend/gl/GlRenderer.cpp|#include <emscripten/html5.h>|refused'
    'src/app/Session.cpp|#include <emscripten.h>|refused'
    'src/audio/AudioManager.cpp|#include <AL/al.h>|refused'
    'src/engine/backend/web/WebAudioDevice.cpp|#include <AL/al.h>|allowed'
    'src/ui/ShopView.cpp|#include "engine/backend/web/WebInput.h"|refused'
    'src/app/main.cpp|#include "app/WindowRun.h"|allowed'
    'src/engine/rope/Rope.cpp|#include "hook/Hook.h"|refused'
    'src/engine/audio/Mixer.cpp|#include "audio/AudioManager.h"|refused'
    'src/engine/audio/Mixer.cpp|#include "engine/audio/AudioClip.h"|allowed'
    'src/hook/Hook.cpp|#include "engine/physics/Rigidbody.h"|allowed'
    'src/hook/Hook.cpp|// #include <SDL2/SDL.h>|allowed'
)

for row in "${cases[@]}"; do
    IFS='|' read -r file include expected <<<"$row"
    run_tree "$file" "$include"
    if [[ "$expected" == refused ]]; then
        ((status == 1)) || fail "$file with '$include': exit $status, expected 1 ($output)"
        [[ "$output" == *"$file:2: "* ]] || fail "$file with '$include': the message does not name $file:2 ($output)"
    else
        ((status == 0)) || fail "$file with '$include': exit $status, expected 0 ($output)"
    fi
done

# Every crossing is reported, not only the first one met.
run_tree src/hook/Hook.cpp '#include <SDL2/SDL.h>' src/ui/View.cpp '#include <btBulletDynamicsCommon.h>'
((status == 1)) || fail "two crossings: exit $status, expected 1"
[[ "$output" == *"src/hook/Hook.cpp:2: "* && "$output" == *"src/ui/View.cpp:2: "* ]] ||
    fail "two crossings: both files must be named ($output)"

# A tree without sources is an error, so a wrong folder can never pass as clean.
run_tree
((status == 2)) || fail "an empty tree: exit $status, expected 2 ($output)"

((failed == 0)) && echo "check-layering-test: every case behaves"
exit "$failed"
