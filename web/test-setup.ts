import '@testing-library/jest-dom/vitest';
import { ReadableStream } from 'node:stream/web';
import { cleanup, configure } from '@testing-library/react';
import { afterEach, vi } from 'vitest';

// waitFor and findBy give up after a second by default, which a page drawn by jsdom on a busy
// machine can need several times over; a test that truly fails still fails within its own limit.
configure({ asyncUtilTimeout: 10_000 });

// The test files' windows (vite.config.ts) are jsdom's alone, which has no stream for a response's
// body as browsers and Node have.
globalThis.ReadableStream ??= ReadableStream as typeof globalThis.ReadableStream;

afterEach(() => {
  cleanup();
  globalThis.localStorage?.clear();
  // The files a worker runs share its environment variables: a stub ends with its test, not when the
  // next test begins, which may be in the next file.
  vi.unstubAllEnvs();
});
