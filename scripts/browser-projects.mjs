// The vitest projects of the browser tests (vite.config.ts) and where each one's JSON report goes:
// what scripts/test-browser.mjs writes and a run of every test reads.
import { resolve } from 'node:path';

export const BROWSER_PROJECTS = ['e2e', 'e2e-lanes'];

/** Where a project's JSON report goes in `folder`. */
export const browserReport = (folder, project) => resolve(folder, `${project}.json`);
