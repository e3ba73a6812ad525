// Starts the stub platform: node stub-platform/main.mjs [port]
import { createStubPlatform } from './server.mjs';

const port = Number(process.argv[2] ?? process.env.STUB_PORT ?? 47831);
const stub = createStubPlatform();
const url = await stub.listen(port);
console.log(`[stub-platform] listening on ${url}`);
for (const signal of ['SIGINT', 'SIGTERM'])
  process.on(signal, () => stub.close().then(() => process.exit(0)));
