# The two commands of the README, and the benchmarks. Each does the set-up that is missing first.
.PHONY: run test bench bootstrap web native

bootstrap:
	@scripts/bootstrap

web: bootstrap
	@scripts/build-web

native: web
	@scripts/build-native

run: bootstrap
	@scripts/run

test: bootstrap
	@node scripts/test-all.mjs

bench: bootstrap
	@node scripts/bench-all.mjs
