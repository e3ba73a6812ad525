// The central brain: its public capability manifest and the read-only capabilities it opens to the
// desktop. Neither operation raises.
import { withFallback } from './conventions';
import { fetchApi } from './request';

export interface BrainTool {
  name: string;
  description: string;
  when_to_use: string;
  scope: string;
}

export interface BrainManifest {
  ok: boolean;
  tools: BrainTool[];
  count: number;
  reason?: string;
}

const BRAIN = '/api/v1/vra/brain';

/** `force` asks the platform to refresh the manifest before answering. */
export function getBrainManifest(force = false): Promise<BrainManifest> {
  return withFallback(
    () => fetchApi<BrainManifest>(`${BRAIN}/manifest?force=${force ? 'true' : 'false'}`),
    () => ({ ok: false, tools: [], count: 0, reason: '主脑能力清单暂不可用' }),
  );
}

export function listBrainCapabilities(): Promise<BrainTool[]> {
  return withFallback(
    async () => {
      const { tools } = await fetchApi<{ tools?: unknown }>(`${BRAIN}/capabilities`);
      return Array.isArray(tools) ? (tools as BrainTool[]) : [];
    },
    () => [],
  );
}
