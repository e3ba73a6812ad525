// How the desktop client (小澄枢) works with the platform's main brain (大澄枢): the main brain's
// registered tools beside the read-only capabilities opened to the desktop.
import { useCallback, useEffect, useState } from 'react';
import {
  getBrainManifest,
  listBrainCapabilities,
  type BrainCapabilities,
  type BrainManifest,
} from '../../api/brain';
import { Icons } from '../../kit/Icons';
import { useSingleFlight } from '../../kit/useSingleFlight';
import { useLatestLoad } from '../../kit/useRequestGuards';
import { BrainAllowList, BrainToolList } from './BrainBridgePanels';
import { BrainBridgeFlow } from './BrainBridgeFlow';

/** The allow-list before its first answer: its count is unknown, not zero. */
const NOT_ANSWERED: BrainCapabilities = { ok: false, tools: [] };

export function BrainBridgePage() {
  const [manifest, setManifest] = useState<BrainManifest | null>(null);
  const [allowed, setAllowed] = useState(NOT_ANSWERED);
  const [loading, setLoading] = useState(true);
  const beginLoad = useLatestLoad();

  const load = useCallback(
    async (force: boolean) => {
      // Only the latest load shows its answers: a first load answering after a sync must not put the
      // older manifest back.
      const signal = beginLoad();
      setLoading(true);
      try {
        const [manifestAnswer, allowedAnswer] = await Promise.all([
          getBrainManifest(force, signal),
          listBrainCapabilities(signal),
        ]);
        if (signal.aborted) return;
        setManifest(manifestAnswer);
        setAllowed(allowedAnswer);
      } finally {
        if (!signal.aborted) setLoading(false);
      }
    },
    [beginLoad],
  );

  useEffect(() => {
    void load(false).catch(() => {});
  }, [load]);

  const sync = useSingleFlight(async () => {
    await load(true).catch(() => {});
  });

  return (
    <div className="brain-bridge">
      <div className="bb-head">
        <div>
          <h2>大小脑协同</h2>
          <p className="dim" style={{ margin: '4px 0 0' }}>
            以澄枢为核心 · 桌面小澄枢为辅 · 能力动态同步，共用共进
          </p>
        </div>
        <button
          type="button"
          className="btn btn-primary btn-sm"
          disabled={sync.busy}
          onClick={() => void sync.run()}
        >
          <Icons.Refresh size={16} /> {sync.busy ? '同步中…' : '同步主脑能力'}
        </button>
      </div>
      <div className="bb-hero glass">
        <Icons.Spark size={26} />
        <div className="col gap-s">
          <b>澄枢（大澄枢）+ 小澄（小澄枢）· 共用共进</b>
          <p className="dim" style={{ margin: 0, fontSize: 13 }}>
            {HERO_TEXT}
          </p>
        </div>
      </div>
      <div className="bb-columns">
        <BrainToolList manifest={manifest} allowed={allowed.tools} loading={loading} />
        <BrainAllowList allowed={allowed} loading={loading} />
      </div>
      <BrainBridgeFlow />
    </div>
  );
}

const HERO_TEXT =
  '澄枢是最核心的能力底座；桌面端的「小澄」是你的企业贴身副脑。不重复造轮子：主脑已有的能力（知识库检索、经验召回、能力发现、技能路由等）经受控桥接层复用；小澄专注本企业实时上下文、人审门禁与租户隔离。主脑成长，这里同步可见。';
