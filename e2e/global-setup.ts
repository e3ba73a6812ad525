// Starts the stub platform and serves the built web application beside it for the browser tests,
// unless the run was given servers already started (scripts/test-browser.mjs) or another project of
// the run started them.
import type { TestProject } from 'vitest/node';
import { STUB_PORT, WEB_PORT } from './ports.mjs';
import { SERVERS_STARTED, startServers } from './servers.mjs';

declare module 'vitest' {
  export interface ProvidedContext {
    webUrl: string;
    stubUrl: string;
  }
}

export default async function setup(project: TestProject) {
  // Every project of a run calls this; the first starts the servers for the whole run.
  const stop = process.env[SERVERS_STARTED] ? null : await startServers();
  process.env[SERVERS_STARTED] = '1';
  project.provide('webUrl', `http://127.0.0.1:${WEB_PORT}/`);
  project.provide('stubUrl', `http://127.0.0.1:${STUB_PORT}`);
  return async () => {
    await stop?.();
  };
}
