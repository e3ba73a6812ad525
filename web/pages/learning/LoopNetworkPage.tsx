// The organisation's loops: the learning curve, the network of loops and the latest archived ones.
import { useEffect, useState } from 'react';
import {
  getLoopCurve,
  getLoopNetwork,
  listLoops,
  type LoopCurve,
  type LoopNetwork,
  type LoopRecord,
} from '../../api/loops';
import { Icons } from '../../kit/Icons';
import { EnterprisePageHead } from './EnterprisePageHead';
import { LoopCurvePanel } from './LoopCurvePanel';
import { LoopNetworkPanel } from './LoopNetworkGraph';
import { LoopTable } from './LoopTable';

/** One source's answer, or its empty state with the word that it failed. */
export interface Loaded<T> {
  value: T;
  failed: boolean;
}

interface LoopSources {
  curve: Loaded<LoopCurve | null>;
  network: Loaded<LoopNetwork | null>;
  loops: Loaded<LoopRecord[]>;
}

const settle = <T,>(request: Promise<T>, empty: T): Promise<Loaded<T>> =>
  request.then(
    (value) => ({ value, failed: false }),
    () => ({ value: empty, failed: true }),
  );

/** The three sources together, each failing on its own into its empty state. */
async function loadLoopSources(signal: AbortSignal): Promise<LoopSources> {
  const [curve, network, loops] = await Promise.all([
    settle<LoopCurve | null>(getLoopCurve(signal), null),
    settle<LoopNetwork | null>(getLoopNetwork(signal), null),
    settle<LoopRecord[]>(listLoops(signal), []),
  ]);
  return { curve, network, loops };
}

export function LoopNetworkPage() {
  const [sources, setSources] = useState<LoopSources | null>(null);

  useEffect(() => {
    // Leaving the page cancels the requests; answers that arrive all the same are dropped.
    const leaving = new AbortController();
    void loadLoopSources(leaving.signal).then((loaded) => {
      if (!leaving.signal.aborted) setSources(loaded);
    });
    return () => leaving.abort();
  }, []);

  if (!sources) {
    return (
      <div className="loop-network">
        <div className="ln-loading">
          <span className="spinner" /> 正在加载组织级 Loop 网络…
        </div>
      </div>
    );
  }

  return (
    <div className="loop-network">
      <EnterprisePageHead
        family="ln"
        icon="Flow"
        title="组织级 Loop 网络"
        line="多条 Loop 汇成组织学习曲线 · 知识在 Loop 间流动"
      />
      <LoopCurvePanel curve={sources.curve.value} failed={sources.curve.failed} />
      <LoopNetworkPanel network={sources.network.value} failed={sources.network.failed} />
      <LoopTable loops={sources.loops.value} failed={sources.loops.failed} />
      <p className="ln-note">
        <Icons.Spark size={16} />
        每条 Loop 是一次完整任务闭环；标准路径把一条 Loop
        的验证做法传给下一条，组织因此越用越聪明（P4）；尺子量的是组织级结果，不是个人产出（P3）。
      </p>
    </div>
  );
}
