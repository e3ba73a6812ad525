// An HTTP proxy on loopback for the desktop tests that asks for credentials (Basic) and keeps its
// connection open after each 407, as many company proxies do. A tunnel it opens, whatever host it
// names, leads to one local server; it records each request's line and credentials.
import { once } from 'node:events';
import { connect, createServer, type Server, type Socket } from 'node:net';

export interface ProxyRequest {
  line: string; // "CONNECT platform.test:443 HTTP/1.1"
  credentials: string | undefined; // "user:password" from Proxy-Authorization, decoded
}

export class CredentialProxy {
  readonly requests: ProxyRequest[] = [];
  private readonly sockets = new Set<Socket>();

  private constructor(
    private readonly server: Server,
    private readonly credentials: string,
    private readonly host: string,
    private readonly hostPort: number,
  ) {}

  /**
   * A proxy that opens tunnels only to requests with `credentials` ("user:password"), and only to
   * `host` port 443, which lead to 127.0.0.1:`hostPort`.
   */
  static async start(credentials: string, host: string, hostPort: number): Promise<CredentialProxy> {
    const server = createServer();
    const proxy = new CredentialProxy(server, credentials, host, hostPort);
    server.on('connection', (client) => proxy.serve(client));
    server.listen(0, '127.0.0.1');
    await once(server, 'listening');
    return proxy;
  }

  get port(): number {
    return (this.server.address() as { port: number }).port;
  }

  async stop(): Promise<void> {
    for (const socket of this.sockets) socket.destroy();
    this.server.close();
    await once(this.server, 'close');
  }

  private serve(client: Socket): void {
    this.sockets.add(client);
    client.on('close', () => this.sockets.delete(client));
    client.on('error', () => undefined);
    let pending = Buffer.alloc(0);
    const onData = (chunk: Buffer) => {
      pending = Buffer.concat([pending, chunk]);
      for (let end = pending.indexOf('\r\n\r\n'); end >= 0; end = pending.indexOf('\r\n\r\n')) {
        const head = pending.subarray(0, end).toString('latin1');
        pending = pending.subarray(end + 4);
        const request = read(head);
        this.requests.push(request);
        if (request.credentials !== this.credentials || !request.line.startsWith('CONNECT ')) {
          client.write(
            'HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm="staff"\r\nContent-Length: 0\r\n\r\n',
          );
          continue;
        }
        if (!request.line.startsWith(`CONNECT ${this.host}:443 `)) {
          client.end('HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n');
          return;
        }
        client.off('data', onData);
        client.pause();
        this.tunnel(client, pending);
        return;
      }
    };
    client.on('data', onData);
  }

  private tunnel(client: Socket, early: Buffer): void {
    const server = connect(this.hostPort, '127.0.0.1', () => {
      client.write('HTTP/1.1 200 Connection established\r\n\r\n');
      if (early.length > 0) server.write(early);
      client.pipe(server).pipe(client);
    });
    this.sockets.add(server);
    server.on('close', () => this.sockets.delete(server));
    server.on('error', () => client.destroy());
  }
}

function read(head: string): ProxyRequest {
  const [line, ...fields] = head.split('\r\n');
  const authorization = fields.find((field) => /^proxy-authorization:/i.test(field));
  const basic = authorization?.match(/:\s*Basic\s+(\S+)/i)?.[1];
  return { line, credentials: basic === undefined ? undefined : Buffer.from(basic, 'base64').toString('utf8') };
}
