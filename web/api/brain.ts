// The central brain: its public capability manifest and the read-only capabilities it opens to the
// desktop. Neither operation raises; what they answer is already read.
import { optionalTextOf, recordOf, shapesOf, textOf, type Shaped } from '../lib/readers';
import { loadedList, okOnlyWhenTrue, withFallback } from './conventions';
import { fetchApi } from './request';

const TOOL_FIELDS = { name: textOf, description: textOf, when_to_use: textOf, scope: textOf };

export type BrainTool = Shaped<typeof TOOL_FIELDS>;

export interface BrainManifest {
  ok: boolean;
  tools: BrainTool[];
  reason?: string;
}

/** The allow-list; `ok` false when it could not be read, with no tools. */
export interface BrainCapabilities {
  ok: boolean;
  tools: BrainTool[];
}

const BRAIN = '/api/v1/vra/brain';

/** `force` asks the platform to refresh the manifest before answering. */
export function getBrainManifest(force = false, signal?: AbortSignal): Promise<BrainManifest> {
  return withFallback(
    async () => {
      const path = `${BRAIN}/manifest?force=${force ? 'true' : 'false'}`;
      const manifest = recordOf(await fetchApi(path, { signal }));
      return {
        ok: okOnlyWhenTrue(manifest),
        tools: shapesOf(manifest.tools, TOOL_FIELDS),
        reason: optionalTextOf(manifest.reason),
      };
    },
    () => ({ ok: false, tools: [], reason: '主脑能力清单暂不可用' }),
  );
}

/** The body's `tools`; none, and `ok` false, when it has no list or says `ok` false. */
export function listBrainCapabilities(signal?: AbortSignal): Promise<BrainCapabilities> {
  return withFallback<BrainCapabilities>(
    async () => {
      const tools = loadedList(await fetchApi(`${BRAIN}/capabilities`, { signal }), 'tools');
      return { ok: tools !== null, tools: shapesOf(tools, TOOL_FIELDS) };
    },
    () => ({ ok: false, tools: [] }),
  );
}
