// Several copies of the shell on one data folder: a later copy hands over to the running one,
// whose window comes to the front, and ends with exit code 0, so that one web view process keeps
// the page's storage. Run without a session bus (as under a bare Xvfb) and with one.
import { execFileSync, spawn, type ChildProcess } from 'node:child_process';
import { mkdirSync, rmSync } from 'node:fs';
import { connect } from 'node:net';
import { resolve } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { exitCodeOf, openShell, until, writeWrapper } from './shellSession';
import { WebDriver, type Session } from './webdriver';

const SHELL = resolve('build/native/shell/tavrine-vra-desktop');
const TITLE = '澄枢 · 协同经营版';
const COVER = 'a window over the shell';
const AT_ONCE = 10;
const STAGGERED = 5;
const STAGGER_MS = 3000;

const sleep = (ms: number) => new Promise((done) => setTimeout(done, ms));

/** The name of the top-most named window on the screen (xwininfo lists the top-most first). */
function topWindow(): string | undefined {
  const tree = execFileSync('xwininfo', ['-root', '-children'], { encoding: 'utf8' });
  return tree.match(/^\s+0x[0-9a-f]+ "([^"]+)"/m)?.[1];
}

/** The socket a running copy listens on, under the data directory of `work`. */
const instanceSocket = (work: string) => `${work}/home/data/cn.halvenmoor.tavrine.vra/instance.sock`;

/** Whether a copy listens at `socket`: the socket file a copy that has ended leaves refuses connections. */
const listensAt = (socket: string) =>
  new Promise<boolean>((answer) => {
    const probe = connect(socket);
    probe.once('connect', () => (probe.destroy(), answer(true)));
    probe.once('error', () => answer(false));
  });

/**
 * Starts a copy of the shell and waits until it listens under `work` (a copy takes the lock before it
 * listens). Fails at once when the copy ends first, and names what the copy wrote either way.
 */
async function startListeningCopy(env: NodeJS.ProcessEnv, work: string, what: string): Promise<ChildProcess> {
  const copy = spawn(SHELL, [], { env, stdio: ['ignore', 'ignore', 'pipe'] });
  let stderr = '';
  copy.stderr!.on('data', (part: Buffer) => (stderr += part.toString()));
  const wrote = () => (stderr.trim() ? `; it wrote: ${stderr.trim()}` : '; it wrote nothing');
  let endedEarly: (code: number | null, signal: NodeJS.Signals | null) => void = () => {};
  const ended = new Promise<never>((_, fail) => {
    endedEarly = (code, signal) => fail(new Error(`${what}: the copy ended (${signal ?? `exit code ${code}`})${wrote()}`));
    copy.once('exit', endedEarly);
  });
  try {
    await Promise.race([until(async () => ((await listensAt(instanceSocket(work))) ? true : undefined), what), ended]);
  } catch (failure) {
    throw copy.exitCode === null && copy.signalCode === null
      ? new Error(`${(failure as Error).message}${wrote()}`)
      : failure;
  } finally {
    copy.off('exit', endedEarly);
  }
  return copy;
}

/** Runs one more copy of the shell to its end (killed after 30 s); answers its exit code and what it wrote to stderr. */
function runCopy(env: NodeJS.ProcessEnv): Promise<{ code: number | null; stderr: string }> {
  const copy = spawn(SHELL, [], { env, stdio: ['ignore', 'ignore', 'pipe'] });
  let stderr = '';
  copy.stderr.on('data', (part: Buffer) => (stderr += part.toString()));
  const killer = setTimeout(() => copy.kill('SIGKILL'), 30_000);
  return new Promise((done) =>
    copy.on('close', (code) => {
      clearTimeout(killer);
      done({ code, stderr });
    }),
  );
}

/** A private session bus: its address and the daemon's process id. */
function startSessionBus(): { address: string; pid: number } {
  const [address, pid] = execFileSync('dbus-daemon', ['--session', '--fork', '--print-address=1', '--print-pid=1'], {
    encoding: 'utf8',
  })
    .trim()
    .split('\n');
  return { address, pid: Number(pid) };
}

describe.each([
  { bus: false, name: 'without a session bus' },
  { bus: true, name: 'with a session bus' },
])('several copies of the shell $name', ({ bus }) => {
  const WORK = resolve(`build/desktop-copies-${bus ? 'bus' : 'no-bus'}`);
  const WRAPPER = `${WORK}/shell-recording-exit`;
  const EXIT_FILE = `${WORK}/exit-code`;
  const env: NodeJS.ProcessEnv = {
    ...process.env,
    XDG_DATA_HOME: `${WORK}/home/data`,
    XDG_CACHE_HOME: `${WORK}/home/cache`,
  };
  let sessionBus: { address: string; pid: number } | undefined;
  let driver: WebDriver;
  let session: Session;

  const keys = () => session.execute<Record<string, string>>('return { ...localStorage }');
  const write = (key: string, value: string) =>
    session.execute('localStorage.setItem(arguments[0], arguments[1])', [key, value]);

  beforeAll(async () => {
    rmSync(WORK, { recursive: true, force: true });
    mkdirSync(`${WORK}/home`, { recursive: true });
    writeWrapper(SHELL, WRAPPER, EXIT_FILE);
    delete env.DBUS_SESSION_BUS_ADDRESS;
    if (bus) {
      sessionBus = startSessionBus();
      env.DBUS_SESSION_BUS_ADDRESS = sessionBus.address;
    }
    driver = await WebDriver.start(env);
    session = await openShell(driver, WRAPPER);
  });

  afterAll(async () => {
    await session?.delete();
    await driver?.stop();
    if (sessionBus) process.kill(sessionBus.pid);
  });

  it('hands later copies, at once and 3 s apart, to the running one, which comes to the front and keeps every key', async () => {
    // The page keeps its own state under "tavrine-vra-v0.1"; the test adds the token and one key per copy.
    const written: Record<string, string> = { kvq_token: 'token-of-the-first-copy' };
    await write('kvq_token', written.kvq_token);
    // The page stores its state once it has started, which may be just after the load.
    const appState = await until(async () => (await keys())['tavrine-vra-v0.1'], "the page's stored state");

    const cover = spawn('xev', ['-geometry', '1600x1000+0+0', '-name', COVER], { stdio: 'ignore' });
    try {
      await until(async () => (topWindow() === COVER ? true : undefined), 'the covering window');
      const copies = await Promise.all(Array.from({ length: AT_ONCE }, () => runCopy(env)));
      expect(copies.map(({ code }) => code)).toEqual(Array(AT_ONCE).fill(0));
      await until(async () => (topWindow() === TITLE ? true : undefined), 'the shell window in front');
    } finally {
      cover.kill();
    }
    for (let copy = 1; copy <= AT_ONCE; copy += 1) written[`copy-${copy}`] = `at once ${copy}`;
    for (let copy = 1; copy <= AT_ONCE; copy += 1) await write(`copy-${copy}`, written[`copy-${copy}`]);

    for (let copy = AT_ONCE + 1; copy <= AT_ONCE + STAGGERED; copy += 1) {
      await sleep(STAGGER_MS);
      expect((await runCopy(env)).code).toBe(0);
      written[`copy-${copy}`] = `staggered ${copy}`;
      await write(`copy-${copy}`, written[`copy-${copy}`]);
      expect(await keys()).toMatchObject(written);
    }

    await session.closeWindow();
    const code = await exitCodeOf(EXIT_FILE);
    expect(code).toBe('0');

    // A copy that crashes leaves its lock and socket files; the next start is not held up by them.
    // It is killed once it holds the lock and listens: the socket file the copy before left is there
    // from the start (a look at the top window can see one of the web process's hidden windows instead).
    const crashed = await startListeningCopy(env, WORK, 'the copy that will crash to listen');
    crashed.kill('SIGKILL');
    await new Promise((done) => crashed.on('exit', done));

    await session.delete();
    session = await openShell(driver, WRAPPER);
    expect(await keys()).toMatchObject({ ...written, 'tavrine-vra-v0.1': appState });
    // Sixteen starts of the shell and 15 s of waits between them: minutes on a loaded machine.
  }, 240_000);
});

// A running copy that is stopped (as under a debugger) accepts no hand-over, and its queue of
// connections fills: every later copy still ends by itself once the hand-over time has passed (a
// copy still running after 30 s is killed and has no exit code), with exit code 101 and the set-up
// failure.
describe('later copies of a stopped shell', () => {
  const WORK = resolve('build/desktop-copies-stopped');
  const LATER = 24; // more than the running copy's queue of waiting connections holds
  const env: NodeJS.ProcessEnv = {
    ...process.env,
    XDG_DATA_HOME: `${WORK}/home/data`,
    XDG_CACHE_HOME: `${WORK}/home/cache`,
  };
  let running: ChildProcess | undefined;

  afterAll(async () => {
    if (!running || running.exitCode !== null) return;
    running.kill('SIGCONT');
    running.kill('SIGTERM');
    await new Promise((done) => running!.on('exit', done));
  });

  it('end with exit code 101 and the set-up failure once the hand-over time has passed', async () => {
    rmSync(WORK, { recursive: true, force: true });
    mkdirSync(`${WORK}/home`, { recursive: true });
    running = await startListeningCopy(env, WORK, 'the running copy to listen');
    running.kill('SIGSTOP');

    const copies = await Promise.all(Array.from({ length: LATER }, () => runCopy(env)));
    for (const { code, stderr } of copies) {
      expect(code).toBe(101);
      expect(stderr).toMatch(/^Failed to setup app: another copy of the application keeps .* and does not answer: /);
    }
  });
});
