// How long a desktop test or hook may take. A test may start the shell: on a loaded machine the wait
// for its page alone may take 45 s (shellSession.ts), on top of the start itself.
export const DESKTOP_TEST_MS = 120_000;
