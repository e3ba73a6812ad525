// The page's own requests through a proxy that asks for the credentials given in its address and
// keeps its connection open after its 407: the tunnel names the requested host and carries the
// credentials, and the answer comes back; credentials the proxy refuses are not sent without end.
import { execFileSync } from 'node:child_process';
import { once } from 'node:events';
import { mkdirSync, readFileSync, rmSync } from 'node:fs';
import { createServer, type Server } from 'node:https';
import { resolve } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { CredentialProxy } from './credentialProxy';
import { openShell, writeWrapper } from './shellSession';
import { WebDriver } from './webdriver';

const SHELL = resolve('build/native/shell/tavrine-vra-desktop');
const WORK = resolve('build/desktop-proxy');
const HOST = 'platform.test'; // reached only through the proxy, which plays it with a local server
const CREDENTIALS = 'staff:s3cr@t';
const ADDRESS_CREDENTIALS = 'staff:s3cr%40t'; // as the proxy's address carries them
// How long a request through the proxy may take before it counts as hung: far beyond what a tunnel
// on loopback takes, also on a loaded machine.
const HUNG_MS = 40_000;

// Fetches an address from the page; answers the status and text, or the name of the failure.
const FETCH = `
  const [address, limit, done] = arguments;
  fetch(address, { signal: AbortSignal.timeout(limit) }).then(
    async (answer) => done({ status: answer.status, text: await answer.text() }),
    (error) => done({ failed: error.name }),
  );`;

let target: Server;
let proxy: CredentialProxy;

beforeAll(async () => {
  rmSync(WORK, { recursive: true, force: true });
  mkdirSync(WORK, { recursive: true });
  execFileSync('openssl', [
    'req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-days', '2', '-subj', `/CN=${HOST}`,
    '-addext', `subjectAltName=DNS:${HOST}`, '-keyout', `${WORK}/key.pem`, '-out', `${WORK}/cert.pem`,
  ], { stdio: 'ignore' });
  target = createServer({ key: readFileSync(`${WORK}/key.pem`), cert: readFileSync(`${WORK}/cert.pem`) }, (request, answer) => {
    answer.writeHead(200, { 'Access-Control-Allow-Origin': '*', 'Content-Type': 'text/plain' });
    answer.end(`through the tunnel: ${request.url}`);
  });
  target.listen(0, '127.0.0.1');
  await once(target, 'listening');
  proxy = await CredentialProxy.start(CREDENTIALS, HOST, (target.address() as { port: number }).port);
});

afterAll(async () => {
  await proxy?.stop();
  target?.close();
  rmSync(WORK, { recursive: true, force: true });
});

/** Starts the shell with `https_proxy` naming the proxy with `credentials`, and fetches through it. */
async function fetchThroughProxy(credentials: string): Promise<{ status?: number; text?: string; failed?: string }> {
  const home = `${WORK}/home-${credentials.replace(/\W/g, '')}`;
  const wrapper = `${home}/shell`;
  mkdirSync(home, { recursive: true });
  writeWrapper(SHELL, wrapper, `${home}/exit-code`);
  const driver = await WebDriver.start({
    ...process.env,
    XDG_DATA_HOME: `${home}/data`,
    XDG_CACHE_HOME: `${home}/cache`,
    XDG_CONFIG_HOME: `${home}/config`,
    https_proxy: `http://${credentials}@127.0.0.1:${proxy.port}`,
    no_proxy: '',
  });
  try {
    // The local server's certificate, made for the test, is trusted for its host in this session only.
    const session = await openShell(driver, wrapper, {
      certificates: [{ host: HOST, certificateFile: `${WORK}/cert.pem` }],
    });
    const answer = await session.executeAsync<{ status?: number; text?: string; failed?: string }>(FETCH, [`https://${HOST}/probe`, HUNG_MS]);
    await session.delete();
    return answer;
  } finally {
    await driver.stop();
  }
}

const tunnelsTo = (host: string) => proxy.requests.filter(({ line }) => line.startsWith(`CONNECT ${host}:`));

describe('the page behind a proxy that asks for the credentials of its address', () => {
  it('opens the tunnel to the requested host with them, and gets the answer', async () => {
    proxy.requests.length = 0;
    expect(await fetchThroughProxy(ADDRESS_CREDENTIALS)).toEqual({ status: 200, text: 'through the tunnel: /probe' });
    expect(tunnelsTo(HOST).map(({ line }) => line)).toContain(`CONNECT ${HOST}:443 HTTP/1.1`);
    expect(tunnelsTo(HOST).some(({ credentials }) => credentials === CREDENTIALS)).toBe(true);
    expect(tunnelsTo('127.0.0.1')).toEqual([]); // no tunnel leads back to the proxy itself
  });

  it('ends the request when the proxy refuses them, without sending them again and again', async () => {
    proxy.requests.length = 0;
    const answer = await fetchThroughProxy('staff:wrong');
    expect(answer.failed).toBe('TypeError'); // a network failure, not a request that hung until aborted
    // Once for the one request: left alone, WebKit sends refused credentials 20 times over.
    expect(tunnelsTo(HOST).filter(({ credentials }) => credentials === 'staff:wrong')).toHaveLength(1);
    expect(tunnelsTo('127.0.0.1')).toEqual([]);
  });
});
