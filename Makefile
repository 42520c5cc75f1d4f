# The two everyday commands: `make play` and `make test`. Everything else is optional.
.PHONY: play test bootstrap debug release asan asan-test bench levels fuzz clean

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
FUZZ_SECONDS ?= 10
ARGS ?=

bootstrap:
	@bash scripts/bootstrap.sh

debug: bootstrap
	cmake --preset debug
	cmake --build --preset debug -j $(JOBS)

release: bootstrap
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

asan: bootstrap
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)

play: release
	@bash scripts/play.sh build/release/grapnel $(ARGS)

test: debug
	ctest --test-dir build/debug --output-on-failure -j $(JOBS)

asan-test: asan
	ctest --test-dir build/asan --output-on-failure -j $(JOBS)

bench: release
	build/release/grapnel_bench

# The level files: they must be exactly what the generator writes from tools/levels/ (REGENERATE=1
# rewrites them first), every one must pass the validator, and the bot must win them all.
levels: release
	cmake --build --preset release --target $(if $(REGENERATE),levels_regenerate,levels_check)
	@bash tools/play-levels.sh build/release/grapnel data/levels

# libFuzzer over the player document, the store file, the scene/prefab/level loader and one automation
# line (clang, AddressSanitizer and UndefinedBehaviorSanitizer), FUZZ_SECONDS each; fails on any finding.
fuzz:
	@bash scripts/bootstrap.sh fuzz
	cmake --preset fuzz
	cmake --build --preset fuzz --target fuzzers -j $(JOBS)
	bash tests/fuzz/run.sh build/fuzz $(FUZZ_SECONDS)

clean:
	rm -rf build

# The browser build (see README "Web build"): emscripten and Bullet for wasm are installed and built by
# scripts/web-bootstrap.sh; build/web/ then holds index.html and the program.
.PHONY: web serve-web web-test
web:
	@bash scripts/web-bootstrap.sh build/web-deps
	NODE_PATH=/usr/share/nodejs cmake --preset web
	NODE_PATH=/usr/share/nodejs cmake --build --preset web -j $(JOBS)

serve-web: web
	@echo "serving build/web on http://127.0.0.1:8080/ (HOST=0.0.0.0 for a phone on this network)"
	cd build/web && python3 -m http.server 8080 --bind $(or $(HOST),127.0.0.1)

# The unit tests as wasm under node, the acceptance tests against the node-run game, a seeded bot run of
# every level on both builds, and the page in headless Chromium (see README "Web build").
web-test: web debug
	@bash scripts/web-bootstrap.sh build/web-deps test
	@JOBS=$(JOBS) bash tests/web/run-web-test.sh build/web build/debug
