// The shell's page outlives its web process: when WebKit's web process dies, the shell loads the
// page again in a new one, so that the window does not stay blank; a page that keeps dying is left.
import { spawn, type ChildProcess } from 'node:child_process';
import { readFileSync, readdirSync, rmSync } from 'node:fs';
import { resolve } from 'node:path';
import { afterAll, expect, it } from 'vitest';
import { until } from './shellSession';

const SHELL = resolve('build/native/shell/tavrine-vra-desktop');
const WORK = resolve('build/desktop-webprocess');
const RELOADS = 3; // per minute
// A web process killed in its first moments, before it has told WebKit who it is, takes the whole
// shell down inside WebKit; each is given time to start and load the page first.
const SETTLE_MS = 3000;

const sleep = (ms: number) => new Promise((done) => setTimeout(done, ms));

/** The shell's web process: its child running WebKitWebProcess, if any. */
function webProcessOf(shell: number): number | undefined {
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (parent === shell && readFileSync(`/proc/${entry}/cmdline`, 'utf8').includes('WebKitWebProcess'))
        return Number(entry);
    } catch {
      // the process has ended meanwhile
    }
  }
  return undefined;
}

let shell: ChildProcess | undefined;
afterAll(() => {
  shell?.kill('SIGKILL');
  rmSync(WORK, { recursive: true, force: true });
});

it('loads the page again when its web process dies, but not without end', async () => {
  rmSync(WORK, { recursive: true, force: true });
  shell = spawn(SHELL, [], {
    env: { ...process.env, XDG_DATA_HOME: `${WORK}/data`, XDG_CACHE_HOME: `${WORK}/cache` },
    stdio: ['ignore', 'ignore', 'pipe'],
  });
  let log = '';
  shell.stderr!.on('data', (chunk) => (log += chunk));
  const pid = shell.pid!;

  let web = await until(async () => webProcessOf(pid), 'the first web process');
  for (let crash = 1; crash <= RELOADS; crash += 1) {
    await sleep(SETTLE_MS);
    process.kill(web, 'SIGKILL');
    const dead = web;
    web = await until(async () => {
      const next = webProcessOf(pid);
      return next !== dead ? next : undefined;
    }, `a new web process after crash ${crash}`);
    expect(log.match(/web process crashed; loading it again/g)).toHaveLength(crash);
  }

  await sleep(SETTLE_MS);
  process.kill(web, 'SIGKILL');
  await until(async () => (log.includes('keeps ending') ? true : undefined), 'the shell to give up');
  expect(webProcessOf(pid)).toBeUndefined();
  expect(shell.exitCode).toBeNull(); // the shell itself keeps running
});
