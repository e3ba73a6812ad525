// A small WebDriver client for WebKitGTK's driver (Debian's webkit2gtk-driver): it starts the
// driver, which starts the shell with "--automation" and drives its real window.
import { spawn, type ChildProcess } from 'node:child_process';
import { once } from 'node:events';
import { createServer } from 'node:net';
import { endProcessGroup } from './processTree';
import { DESKTOP_TEST_MS } from './testLimit';

export interface Rect {
  x: number;
  y: number;
  width: number;
  height: number;
}


async function freePort(): Promise<number> {
  const server = createServer();
  server.listen(0, '127.0.0.1');
  await once(server, 'listening');
  const { port } = server.address() as { port: number };
  server.close();
  return port;
}

async function request(url: string, method: string, body?: unknown): Promise<unknown> {
  const response = await fetch(url, {
    method,
    headers: { 'Content-Type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const answer = (await response.json()) as { value: unknown };
  if (!response.ok) throw new Error(`${method} ${url}: ${JSON.stringify(answer.value)}`);
  return answer.value;
}

export class WebDriver {
  private constructor(
    private readonly driver: ChildProcess,
    private readonly base: string,
  ) {}

  /** Starts WebKitWebDriver with `env` (handed on to the browser it starts). */
  static async start(env: NodeJS.ProcessEnv): Promise<WebDriver> {
    const port = await freePort();
    // A process group of its own, which the shell and WebKit's helpers it starts belong to as well.
    const driver = spawn('WebKitWebDriver', [`--port=${port}`], {
      env,
      stdio: ['ignore', 'ignore', 'inherit'],
      detached: true,
    });
    const base = `http://127.0.0.1:${port}`;
    for (let attempt = 0; attempt < 100; attempt += 1) {
      try {
        await request(`${base}/status`, 'GET');
        return new WebDriver(driver, base);
      } catch {
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
    }
    driver.kill();
    throw new Error('WebKitWebDriver did not start');
  }

  /**
   * Starts `binary` with `args` and opens a session on its window. A page script may run as long as a
   * test may (the driver's own limit is 30 s, which a loaded machine can reach): the test's limit
   * decides, with the test's own message. `browserOptions` adds to WebKit's options of the session.
   */
  async newSession(binary: string, args: string[], browserOptions: object = {}): Promise<Session> {
    const value = (await request(`${this.base}/session`, 'POST', {
      capabilities: {
        alwaysMatch: {
          'webkitgtk:browserOptions': { binary, args, ...browserOptions },
          timeouts: { script: DESKTOP_TEST_MS },
        },
      },
    })) as { sessionId: string };
    return new Session(`${this.base}/session/${value.sessionId}`);
  }

  /**
   * Ends the driver and everything it started (the shell and WebKit's helpers, also those that
   * outlive a shell that has just closed its window), and waits until all have ended: a helper still
   * closing its files would otherwise write into a test's folder while the test removes it.
   */
  async stop(): Promise<void> {
    if (this.driver.pid !== undefined) await endProcessGroup(this.driver.pid);
  }
}

export class Session {
  constructor(private readonly url: string) {}

  /** Runs `script` (a function body) in the page and answers its return value. */
  execute<T>(script: string, args: unknown[] = []): Promise<T> {
    return request(`${this.url}/execute/sync`, 'POST', { script, args }) as Promise<T>;
  }

  /** Runs `script`, whose last argument is the callback that answers it. */
  executeAsync<T>(script: string, args: unknown[] = []): Promise<T> {
    return request(`${this.url}/execute/async`, 'POST', { script, args }) as Promise<T>;
  }

  /** Clicks the element `selector` finds with the pointer, as a user would. */
  async click(selector: string): Promise<void> {
    const element = (await request(`${this.url}/element`, 'POST', { using: 'css selector', value: selector })) as Record<
      string,
      string
    >;
    await request(`${this.url}/element/${Object.values(element)[0]}/click`, 'POST', {});
  }

  windowRect(): Promise<Rect> {
    return request(`${this.url}/window/rect`, 'GET') as Promise<Rect>;
  }

  setWindowRect(rect: Partial<Rect>): Promise<Rect> {
    return request(`${this.url}/window/rect`, 'POST', rect) as Promise<Rect>;
  }

  /** Closes the window (the shell's last), ending the session. */
  async closeWindow(): Promise<void> {
    await request(`${this.url}/window`, 'DELETE');
  }

  async delete(): Promise<void> {
    await request(this.url, 'DELETE').catch(() => undefined);
  }
}
