// Starting the built shell under WebDriver and calling its commands from the page.
import { chmodSync, existsSync, readFileSync, writeFileSync } from 'node:fs';
import type { Session, WebDriver } from './webdriver';

/**
 * Writes the script the driver starts: it runs `shell` and records its exit code in `exitFile`. The
 * code is written to a side file and renamed into place, so that the file never exists half written.
 */
export function writeWrapper(shell: string, wrapper: string, exitFile: string): void {
  const script = [
    '#!/bin/sh',
    `rm -f '${exitFile}'`,
    `'${shell}' "$@"`,
    `echo $? > '${exitFile}.part'`,
    `mv '${exitFile}.part' '${exitFile}'`,
  ];
  writeFileSync(wrapper, `${script.join('\n')}\n`);
  chmodSync(wrapper, 0o755);
}

/** How long a probe may keep failing: a loaded machine can take many seconds to start WebKit. */
const PROBE_LIMIT_MS = 45_000;

/** Polls `probe` until it answers a value; fails with `what` after the limit. */
export async function until<T>(probe: () => Promise<T | undefined>, what: string, limitMs = PROBE_LIMIT_MS): Promise<T> {
  const deadline = Date.now() + limitMs;
  do {
    const value = await probe().catch(() => undefined);
    if (value !== undefined) return value;
    await new Promise((done) => setTimeout(done, 100));
  } while (Date.now() < deadline);
  throw new Error(`timed out waiting for ${what}`);
}

/** The exit code the wrapper recorded, once the shell has ended. */
export const exitCodeOf = (exitFile: string): Promise<string> =>
  until(async () => (existsSync(exitFile) ? readFileSync(exitFile, 'utf8').trim() : undefined), 'the shell to exit');

/** Waits until the session's page has loaded, with the bridge to the shell in place. */
export const pageLoaded = (session: Session, what = 'the embedded page'): Promise<true> =>
  until(
    async () =>
      (await session.execute<boolean>("return document.readyState === 'complete' && !!window.__SHELL_INTERNALS__"))
        ? true
        : undefined,
    what,
  );

/** Starts the shell through `wrapper` (with WebKit's `browserOptions`) and waits for its embedded page. */
export async function openShell(driver: WebDriver, wrapper: string, browserOptions: object = {}): Promise<Session> {
  const session = await driver.newSession(wrapper, ['--automation'], browserOptions);
  await pageLoaded(session);
  return session;
}

export interface Answer {
  resolved: boolean;
  value?: unknown;
  error?: unknown;
  type: string;
}

const INVOKE = `
  const [command, args, done] = arguments;
  window.__SHELL_INTERNALS__.invoke(command, args).then(
    (value) => done({ resolved: true, value, type: typeof value }),
    (error) => done({ resolved: false, error, type: typeof error }),
  );`;

/** Calls a shell command from the page; answers how the call settled. */
export function invoke(session: Session, command: string, args: object = {}): Promise<Answer> {
  return session.executeAsync<Answer>(INVOKE, [command, args]);
}
