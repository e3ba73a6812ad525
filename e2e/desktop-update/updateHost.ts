// The update host for the desktop test build: the release manifest and a signed installer over
// HTTPS, with the test authority's localhost certificate. The installer's download can be held
// after its first part, so that the page shows a progress between 0 and 100.
import { readFileSync } from 'node:fs';
import { createServer, type Server } from 'node:https';
import { once } from 'node:events';
import { UPDATE_TEST_PORT, UPDATE_TESTDATA as TESTDATA } from './updateTestShell.mjs';

const INSTALLER = readFileSync(`${TESTDATA}/installers/runnable.zip`);
const signatureOf = (file: string) => readFileSync(`${TESTDATA}/minisign/${file}.minisig`).toString('base64');

export const OFFERED_VERSION = '0.2.16';
export const RELEASE_NOTES = '修复登录偶发失败\n看板刷新更快';

/** The bytes sent before a held download waits. */
const FIRST_PART = 50;

export class UpdateHost {
  /** Whether the manifest carries the installer's own signature or one made for another file. */
  signature: 'genuine' | 'mismatched' = 'genuine';
  readonly requests: string[] = [];
  private release: () => void = () => undefined;
  private held = false;

  private constructor(private readonly server: Server) {}

  static async start(): Promise<UpdateHost> {
    const server = createServer({
      key: readFileSync(`${TESTDATA}/tls/localhost.key`),
      cert: readFileSync(`${TESTDATA}/tls/localhost.pem`),
    });
    const host = new UpdateHost(server);
    server.on('request', (req, res) => {
      host.requests.push(req.url ?? '');
      if (req.url === '/vra-desktop/latest.json') {
        res.writeHead(200, { 'Content-Type': 'application/json' });
        res.end(JSON.stringify(host.manifest()));
      } else if (req.url === '/files/vra-desktop-0.2.16.zip') {
        res.writeHead(200, { 'Content-Type': 'application/zip', 'Content-Length': INSTALLER.length });
        res.write(INSTALLER.subarray(0, FIRST_PART));
        const rest = () => res.end(INSTALLER.subarray(FIRST_PART));
        if (host.held) host.release = rest;
        else setTimeout(rest, 50);
      } else {
        res.writeHead(404).end();
      }
    });
    server.listen(UPDATE_TEST_PORT, '127.0.0.1');
    await once(server, 'listening');
    return host;
  }

  private manifest() {
    return {
      version: OFFERED_VERSION,
      notes: RELEASE_NOTES,
      pub_date: '2026-12-14T08:00:00Z',
      platforms: {
        'windows-x86_64-nsis': {
          url: `https://127.0.0.1:${UPDATE_TEST_PORT}/files/vra-desktop-0.2.16.zip`,
          signature: signatureOf(this.signature === 'genuine' ? 'runnable.zip' : 'update.zip'),
        },
      },
    };
  }

  /** Makes the next download wait after its first part until `releaseDownload`. */
  holdDownload(): void {
    this.held = true;
  }

  releaseDownload(): void {
    this.held = false;
    this.release();
  }

  async stop(): Promise<void> {
    this.releaseDownload();
    this.server.closeAllConnections();
    this.server.close();
  }
}
