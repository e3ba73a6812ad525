import { defineConfig } from 'vitest/config';

// The desktop end-to-end tests: the built shell under Xvfb, driven through WebKitGTK's WebDriver.
export default defineConfig({
  test: {
    root: '.',
    include: ['e2e/desktop/**/*.desktop.ts', 'e2e/desktop-update/**/*.desktop.ts'],
    environment: 'node',
    testTimeout: 60_000,
    hookTimeout: 60_000,
    fileParallelism: false,
  },
});
