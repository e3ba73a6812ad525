// Starts the stub platform and serves the built web application beside it for the browser tests.
import { spawn, type ChildProcess } from 'node:child_process';
import { createWriteStream, mkdirSync } from 'node:fs';
import { once } from 'node:events';
import { preview, type PreviewServer } from 'vite';
import type { TestProject } from 'vitest/node';
import { STUB_LOG, STUB_PORT, WEB_PORT } from './ports';

declare module 'vitest' {
  export interface ProvidedContext {
    webUrl: string;
    stubUrl: string;
  }
}

async function startStub(): Promise<ChildProcess> {
  mkdirSync('build/e2e', { recursive: true });
  const log = createWriteStream(STUB_LOG);
  const child = spawn(process.execPath, ['stub-platform/main.mjs', String(STUB_PORT)], {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  child.stdout!.pipe(log);
  let output = '';
  child.stdout!.on('data', (chunk) => (output += chunk));
  const listening = new Promise<void>((resolve, reject) => {
    child.stdout!.on('data', () => output.includes('listening on') && resolve());
    child.once('exit', (code) => reject(new Error(`stub platform exited with ${code}`)));
  });
  await listening;
  return child;
}

export default async function setup(project: TestProject) {
  const stub = await startStub();
  const web: PreviewServer = await preview({
    configFile: 'vite.config.ts',
    logLevel: 'warn',
    preview: { host: '127.0.0.1', port: WEB_PORT, strictPort: true },
  });
  project.provide('webUrl', `http://127.0.0.1:${WEB_PORT}/`);
  project.provide('stubUrl', `http://127.0.0.1:${STUB_PORT}`);

  return async () => {
    await web.close();
    stub.kill('SIGTERM');
    await once(stub, 'exit');
  };
}
