// For tests of the project's own lint rules: what the rules say of a text linted as a given file.
import { ESLint } from 'eslint';
import { beforeAll } from 'vitest';

const eslint = new ESLint({ cwd: process.cwd() });

/**
 * The first lint loads the whole configuration and its plugins, which a busy machine can take
 * longer than a test's limit to do: a suite calls this to have it done once, under a limit of its
 * own.
 */
export function loadLintConfigurationFirst() {
  beforeAll(() => eslint.lintText('', { filePath: 'web/lib/x.ts' }), 120_000);
}

/** The messages of the rules `ruleIds` for `code` linted as the file `filePath`. */
export async function lintMessages(code: string, filePath: string, ruleIds: string[]): Promise<string[]> {
  const [result] = await eslint.lintText(code, { filePath });
  return result.messages
    .filter((message) => message.ruleId !== null && ruleIds.includes(message.ruleId))
    .map((message) => message.message);
}
