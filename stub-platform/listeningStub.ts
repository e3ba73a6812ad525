// A stub platform listening on a free port for each test of a file, and the lines it printed.
import { afterEach, beforeEach } from 'vitest';
import { createStubPlatform } from './server.mjs';

export function listeningStub() {
  const current = { base: '', printed: [] as string[] };
  let stub: ReturnType<typeof createStubPlatform>;
  beforeEach(async () => {
    current.printed = [];
    stub = createStubPlatform({ print: (line: string) => current.printed.push(line) });
    current.base = await stub.listen(0);
  });
  afterEach(() => stub.close());
  return current;
}
