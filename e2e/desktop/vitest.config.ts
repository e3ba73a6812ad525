import { defineConfig } from 'vitest/config';
import { DESKTOP_TEST_MS } from './testLimit';

// The desktop end-to-end tests: the built shell under Xvfb, driven through WebKitGTK's WebDriver, one
// file at a time. The self-update tests are a project of their own: they need a shell built for them
// (e2e/desktop-update/updateTestShell.mjs), which a full run builds beside the tests of the shell.
export default defineConfig({
  test: {
    root: '.',
    environment: 'node',
    testTimeout: DESKTOP_TEST_MS,
    hookTimeout: DESKTOP_TEST_MS,
    fileParallelism: false,
    projects: [
      { extends: true, test: { name: 'desktop', include: ['e2e/desktop/**/*.desktop.ts'] } },
      { extends: true, test: { name: 'desktop-update', include: ['e2e/desktop-update/**/*.desktop.ts'] } },
    ],
  },
});
