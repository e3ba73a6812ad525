import { defineConfig } from 'vitest/config';
import react from '@vitejs/plugin-react';

const SHARED_AT_START = /node_modules\/(react|react-dom|scheduler)\/|\/web\/(lib|api|state|kit|app)\//;
const LOADED_LATER = /\/web\/kit\/WindowedList\.tsx$/;

/** The browser tests' settings. */
const E2E = {
  root: '.',
  environment: 'node',
  globalSetup: ['e2e/global-setup.ts'],
  testTimeout: 60_000,
  hookTimeout: 120_000,
  // A page on a busy machine may take seconds to draw what a poll waits for; a poll that ends gives
  // its answer at once, so only a failing one waits this long.
  expect: { poll: { timeout: 10_000 } },
  fileParallelism: false,
};
/** Browser test files whose tests each run on a lane of the stub platform of their own. */
const LANE_FILES = 'e2e/chaos-*.e2e.ts';

// The web application lives in web/ and builds into build/web, which the desktop shell embeds.
export default defineConfig({
  root: 'web',
  base: './',
  envPrefix: 'VITE_',
  plugins: [react()],
  build: {
    outDir: '../build/web',
    emptyOutDir: true,
    assetsDir: 'assets',
    cssCodeSplit: false,
    sourcemap: false,
    target: 'es2022',
    rolldownOptions: {
      // The shell's event-listening module is its own chunk (assets/event-<hash>.js), loaded on
      // demand inside the desktop shell only.
      input: { index: 'web/index.html', event: 'web/desktop/event.ts' },
      preserveEntrySignatures: 'strict',
      output: {
        // What every page shares (React, the readers, the platform calls, the store, the kit and the app)
        // is one file that the start loads whole; each page's own code is a file of its own.
        codeSplitting: {
          groups: [{ name: 'app', test: (id: string) => SHARED_AT_START.test(id) && !LOADED_LATER.test(id) }],
        },
      },
    },
  },
  test: {
    projects: [
      {
        extends: true,
        test: {
          name: 'unit',
          root: '.',
          include: ['web/**/*.test.{ts,tsx}', 'stub-platform/**/*.test.ts', 'scripts/**/*.test.mjs'],
          environment: 'jsdom',
          // Threads start faster than processes; each file still gets modules of its own.
          pool: 'threads',
          setupFiles: ['web/test-setup.ts'],
          // jsdom renders of whole pages take seconds on a busy two-core machine
          testTimeout: 20_000,
          restoreMocks: true,
          unstubGlobals: true,
          unstubEnvs: true,
        },
      },
      // The browser tests share one stub platform and one web server (e2e/servers.mjs). Files on its
      // main platform run one at a time. The tours, whose every test opens a lane of the stub of its
      // own (e2e/chaosLanes.ts), are a project of their own, which scripts/test-browser.mjs runs
      // beside the files on the main platform: one file at a time too, its tests side by side, so that
      // a loaded machine still gives each tour's page the time its waits allow.
      {
        extends: true,
        test: {
          ...E2E,
          name: 'e2e',
          include: ['e2e/**/*.e2e.ts'],
          exclude: [LANE_FILES],
        },
      },
      {
        extends: true,
        test: { ...E2E, name: 'e2e-lanes', include: [LANE_FILES] },
      },
    ],
  },
});
