// The organisation's loops: the learning curve, the network of loops and the latest archived ones.
import { useEffect, useState } from 'react';
import { getLoopCurve, getLoopNetwork, listLoops } from '../../api/loops';
import { Icons } from '../../frame/Icons';
import { EnterprisePageHead } from './EnterprisePageHead';
import { LoopCurvePanel } from './LoopCurvePanel';
import { LoopNetworkPanel } from './LoopNetworkGraph';
import { LoopTable } from './LoopTable';
import {
  readLoopCurve,
  readLoopNetwork,
  readLoops,
  type LoopCurveView,
  type LoopNetworkView,
  type LoopRow,
} from './loopRecords';

interface LoopSources {
  curve: LoopCurveView | null;
  network: LoopNetworkView | null;
  loops: LoopRow[];
}

/** The three sources together, each failing on its own into its empty state. */
async function loadLoopSources(): Promise<LoopSources> {
  const [curve, network, loops] = await Promise.all([
    getLoopCurve().catch(() => null),
    getLoopNetwork().catch(() => null),
    listLoops().catch(() => undefined),
  ]);
  return {
    curve: curve && readLoopCurve(curve),
    network: network && readLoopNetwork(network),
    loops: readLoops(loops),
  };
}

export function LoopNetworkPage() {
  const [sources, setSources] = useState<LoopSources | null>(null);

  useEffect(() => {
    let mounted = true;
    void loadLoopSources().then((loaded) => {
      if (mounted) setSources(loaded);
    });
    return () => {
      mounted = false;
    };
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
      <LoopCurvePanel curve={sources.curve} />
      <LoopNetworkPanel network={sources.network} />
      <LoopTable loops={sources.loops} />
      <p className="ln-note">
        <Icons.Spark size={16} />
        每条 Loop 是一次完整任务闭环；标准路径把一条 Loop
        的验证做法传给下一条，组织因此越用越聪明（P4）；尺子量的是组织级结果，不是个人产出（P3）。
      </p>
    </div>
  );
}
