import { afterEach, beforeEach, vi } from 'vitest';

/**
 * For tests of failure boundaries: React in development reports a throw that a boundary caught on
 * the console and as an uncaught window error too, which would fill the test's output.
 */
export function quietBoundaryErrors() {
  const quietWindowError = (event: ErrorEvent) => event.preventDefault();
  beforeEach(() => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    window.addEventListener('error', quietWindowError);
  });
  afterEach(() => window.removeEventListener('error', quietWindowError));
}
