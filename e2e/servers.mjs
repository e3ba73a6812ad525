// The servers the browser tests use: the stub platform, and the built web application served beside
// it. Started once by the global setup of a test run, or once for several runs side by side.
import { spawn } from 'node:child_process';
import { createWriteStream, mkdirSync } from 'node:fs';
import { once } from 'node:events';
import { dirname } from 'node:path';
import { preview } from 'vite';
import { STUB_LOG, STUB_PORT, WEB_PORT } from './ports.mjs';

/** Set for test runs whose servers someone else started. */
export const SERVERS_STARTED = 'BROWSER_TEST_SERVERS_STARTED';

async function startStub() {
  mkdirSync(dirname(STUB_LOG), { recursive: true });
  const log = createWriteStream(STUB_LOG);
  const child = spawn(process.execPath, ['stub-platform/main.mjs', String(STUB_PORT)], {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  child.stdout.pipe(log);
  let output = '';
  child.stdout.on('data', (chunk) => (output += chunk));
  await new Promise((resolve, reject) => {
    child.stdout.on('data', () => output.includes('listening on') && resolve());
    child.once('exit', (code) => reject(new Error(`stub platform exited with ${code}`)));
  });
  return child;
}

/** Starts both servers; answers the function that stops them. */
export async function startServers() {
  const stub = await startStub();
  const web = await preview({
    configFile: 'vite.config.ts',
    logLevel: 'warn',
    preview: { host: '127.0.0.1', port: WEB_PORT, strictPort: true },
  });
  return async () => {
    await web.close();
    stub.kill('SIGTERM');
    await once(stub, 'exit');
  };
}
