// Starting the built shell under WebDriver and calling its commands from the page.
import { chmodSync, writeFileSync } from 'node:fs';
import type { Session, WebDriver } from './webdriver';

/** Writes the script the driver starts: it runs `shell` and records its exit code in `exitFile`. */
export function writeWrapper(shell: string, wrapper: string, exitFile: string): void {
  writeFileSync(wrapper, `#!/bin/sh\nrm -f '${exitFile}'\n'${shell}' "$@"\necho $? > '${exitFile}'\n`);
  chmodSync(wrapper, 0o755);
}

export async function until<T>(probe: () => Promise<T | undefined>, what: string): Promise<T> {
  for (let attempt = 0; attempt < 100; attempt += 1) {
    const value = await probe().catch(() => undefined);
    if (value !== undefined) return value;
    await new Promise((done) => setTimeout(done, 100));
  }
  throw new Error(`timed out waiting for ${what}`);
}

/** Starts the shell through `wrapper` and waits for its embedded page. */
export async function openShell(driver: WebDriver, wrapper: string): Promise<Session> {
  const session = await driver.newSession(wrapper, ['--automation']);
  await until(
    async () =>
      (await session.execute<boolean>("return document.readyState === 'complete' && !!window.__SHELL_INTERNALS__"))
        ? true
        : undefined,
    'the embedded page',
  );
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
